/*
 * Wraps each storage DAO interface in a class that implements every virtual call by first
 * reporting an operation name and then making the same call, with the same arguments, on an inner
 * DAO, returning its result unchanged. Most overrides get this from the FORWARDED macro. The text
 * message DAO writes the two steps out by hand. The attachment task DAO template builds its names
 * from the task kind. Every wrapper holds only two borrowed pointers, the inner DAO and an
 * optional DaoCallLog, so both must outlive it. Because the log is told before the inner DAO is
 * touched, whatever the log's called() does, such as counting or throwing, happens ahead of the
 * storage call.
 */
#pragma once

// One forwarding base per DAO: each passes every call to an inner DAO of the
// same interface, telling a DaoCallLog (when given) the operation's name
// first. A test decorator overrides only the calls it changes; a counting or
// failing one needs nothing but the log.

#include "dao_call_log.h"

#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_download_task.h"
#include "persistent_data_entities/attachment/attachment_set.h"
#include "persistent_data_entities/attachment/attachment_upload_task.h"
#include "persistent_data_entities/discussion_chart/discussion_chart.h"
#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"
#include "persistent_data_entities/issue_board/issue_chart.h"
#include "persistent_data_entities/issue_board/issue_filter.h"
#include "persistent_data_entities/local_data/local_data_item.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "persistent_data_entities/server_property/server_property.h"
#include "persistent_data_entities/summary/unread_text_messages_summary.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "persistent_data_entities/text_message/time_range.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_picture.h"
#include "persistent_data_entities/session/user_session_snapshot.h"
#include "persistent_data_entities/user/user_set.h"
#include "storage/storage_interface/dao/attachment_dao.h"
#include "storage/storage_interface/dao/attachment_task_kinds.h"
#include "storage/storage_interface/dao/local_data_item_dao.h"
#include "storage/storage_interface/dao/room_dao.h"
#include "storage/storage_interface/dao/server_property_dao.h"
#include "storage/storage_interface/dao/text_message_dao.h"
#include "storage/storage_interface/dao/user_dao.h"
#include "storage/storage_interface/dao/user_picture_dao.h"
#include "storage/storage_interface/dao/user_session_snapshot_dao.h"
#include "storage/storage_interface/dao/user_to_room_relation_dao.h"

#include <QtCore/QString>

// inner: not owned; log: may be null, not owned.
template<typename Dao>
class ForwardingDao : public Dao
{
public:
    // Stores both pointers as given and checks neither. A null inner is accepted here, but every
    // override dereferences m_inner, so it must point at a live DAO before the first forwarded
    // call.
    ForwardingDao(Dao *inner, DaoCallLog *log)
        : m_inner(inner)
        , m_log(log)
    {
    }

    // Calls made directly on the returned DAO skip enter() and therefore never reach the log.
    Dao *inner() const { return m_inner; }

protected:
    // Declared const so that a const override, such as allUserSessionSnapshots, can still report
    // itself. The pointer m_log is unchanged; only the log object it points to is told.
    void enter(const QString &operation) const
    {
        // With no log, enter() does nothing and the wrapper is a pure pass-through.
        if (m_log)
            m_log->called(operation);
    }

    // Borrowed, never deleted here; used through a pointer, so even const overrides can forward to
    // it.
    Dao *m_inner;
    // Borrowed and may be null; only enter() reads it.
    DaoCallLog *m_log;
};

// Expands to two statements, so it only works as the entire body of a method. #operation turns the
// first argument into the logged name, for example FORWARDED(nextUserId, nextUserId()) becomes
// enter(QStringLiteral("nextUserId")); return m_inner->nextUserId(). The return is valid for void
// methods too, since C++ allows returning a void expression. The name and the call are separate
// arguments, so a logged name may differ from the method called.
#define FORWARDED(operation, call)                                                                                     \
    enter(QStringLiteral(#operation));                                                                                 \
    return m_inner->call

// Each UserDao operation is logged under its own method name and then forwarded.
class ForwardingUserDao : public ForwardingDao<UserDao>
{
public:
    using ForwardingDao::ForwardingDao;

    qint64 nextUserId() override { FORWARDED(nextUserId, nextUserId()); }
    void insertOrReplaceUser(const User &user) override { FORWARDED(insertOrReplaceUser, insertOrReplaceUser(user)); }
    void deleteUserByUserId(qint64 userId) override { FORWARDED(deleteUserByUserId, deleteUserByUserId(userId)); }
    User findUserByUserId(qint64 userId) override { FORWARDED(findUserByUserId, findUserByUserId(userId)); }
    User findUserByUserName(const QString &name) override { FORWARDED(findUserByUserName, findUserByUserName(name)); }
    UserSet selectAllUsers() override { FORWARDED(selectAllUsers, selectAllUsers()); }
    // The admin flag is passed through as is; filtering is left entirely to the inner DAO.
    UserSet selectUsersByAdminRole(bool isAdmin) override
    {
        FORWARDED(selectUsersByAdminRole, selectUsersByAdminRole(isAdmin));
    }
};

// Forwards picture storage, lookups, checksums and counts without looking at the data.
class ForwardingUserPictureDao : public ForwardingDao<UserPictureDao>
{
public:
    using ForwardingDao::ForwardingDao;

    void insertOrReplaceUserPicture(const UserPicture &picture) override
    {
        FORWARDED(insertOrReplaceUserPicture, insertOrReplaceUserPicture(picture));
    }
    void deleteUserPictureByUserId(qint64 userId) override
    {
        FORWARDED(deleteUserPictureByUserId, deleteUserPictureByUserId(userId));
    }
    UserPicture findUserPictureByUserId(qint64 userId) override
    {
        FORWARDED(findUserPictureByUserId, findUserPictureByUserId(userId));
    }
    // The id set goes by const reference, so the inner DAO sees exactly the caller's set.
    QByteArray usersPicturesChecksumByUsersIds(const FlatSet<qint64> &userIds) override
    {
        FORWARDED(usersPicturesChecksumByUsersIds, usersPicturesChecksumByUsersIds(userIds));
    }
    qint64 userPictureLastModifiedUtcMillisByUserId(qint64 userId) override
    {
        FORWARDED(userPictureLastModifiedUtcMillisByUserId, userPictureLastModifiedUtcMillisByUserId(userId));
    }
    qint64 userPictureCount() override { FORWARDED(userPictureCount, userPictureCount()); }
};

// Same pattern for rooms; each logged name matches its method.
class ForwardingRoomDao : public ForwardingDao<RoomDao>
{
public:
    using ForwardingDao::ForwardingDao;

    qint64 nextRoomId() override { FORWARDED(nextRoomId, nextRoomId()); }
    void insertOrReplaceRoom(const Room &room) override { FORWARDED(insertOrReplaceRoom, insertOrReplaceRoom(room)); }
    Room findRoomByRoomId(qint64 roomId) override { FORWARDED(findRoomByRoomId, findRoomByRoomId(roomId)); }
    RoomSet selectAllRooms() override { FORWARDED(selectAllRooms, selectAllRooms()); }
    void deleteRoomByRoomId(qint64 roomId) override { FORWARDED(deleteRoomByRoomId, deleteRoomByRoomId(roomId)); }
};

// The composite keys (userId, roomId) are forwarded in the same argument order they arrive in.
class ForwardingUserToRoomRelationDao : public ForwardingDao<UserToRoomRelationDao>
{
public:
    using ForwardingDao::ForwardingDao;

    void insertOrReplaceUserToRoomRelation(const UserToRoomRelation &relation) override
    {
        FORWARDED(insertOrReplaceUserToRoomRelation, insertOrReplaceUserToRoomRelation(relation));
    }
    void deleteUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) override
    {
        FORWARDED(deleteUserToRoomRelationByUserIdAndRoomId, deleteUserToRoomRelationByUserIdAndRoomId(userId, roomId));
    }
    UserToRoomRelationSet selectUserToRoomRelationsByUserId(qint64 userId) override
    {
        FORWARDED(selectUserToRoomRelationsByUserId, selectUserToRoomRelationsByUserId(userId));
    }
    UserToRoomRelationSet selectUserToRoomRelationsByRoomId(qint64 roomId) override
    {
        FORWARDED(selectUserToRoomRelationsByRoomId, selectUserToRoomRelationsByRoomId(roomId));
    }
    UserToRoomRelationSet selectUserToRoomRelationsByRoomIds(const FlatSet<qint64> &roomIds) override
    {
        FORWARDED(selectUserToRoomRelationsByRoomIds, selectUserToRoomRelationsByRoomIds(roomIds));
    }
    UserToRoomRelationSet selectAllUserToRoomRelations() override
    {
        FORWARDED(selectAllUserToRoomRelations, selectAllUserToRoomRelations());
    }
    UserToRoomRelation findUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) override
    {
        FORWARDED(findUserToRoomRelationByUserIdAndRoomId, findUserToRoomRelationByUserIdAndRoomId(userId, roomId));
    }
    FlatSet<qint64> userIdsByMutualRooms(qint64 userId) override
    {
        FORWARDED(userIdsByMutualRooms, userIdsByMutualRooms(userId));
    }
};

// Two overloads of attachmentIdToLastModifiedMap exist here; they are the one place in this class
// where the logged name and the method name differ.
class ForwardingAttachmentDao : public ForwardingDao<AttachmentDao>
{
public:
    using ForwardingDao::ForwardingDao;

    qint64 nextAttachmentId() override { FORWARDED(nextAttachmentId, nextAttachmentId()); }
    void insertAttachment(const Attachment &attachment) override
    {
        FORWARDED(insertAttachment, insertAttachment(attachment));
    }
    void updateAttachment(const Attachment &attachment) override
    {
        FORWARDED(updateAttachment, updateAttachment(attachment));
    }
    void deleteAttachmentByAttachmentId(qint64 attachmentId) override
    {
        FORWARDED(deleteAttachmentByAttachmentId, deleteAttachmentByAttachmentId(attachmentId));
    }
    void deleteAttachmentsByRoomId(qint64 roomId) override
    {
        FORWARDED(deleteAttachmentsByRoomId, deleteAttachmentsByRoomId(roomId));
    }
    Attachment findAttachmentByAttachmentId(qint64 attachmentId) override
    {
        FORWARDED(findAttachmentByAttachmentId, findAttachmentByAttachmentId(attachmentId));
    }
    AttachmentSet selectAttachmentsByTextMessageId(qint64 textMessageId) override
    {
        FORWARDED(selectAttachmentsByTextMessageId, selectAttachmentsByTextMessageId(textMessageId));
    }
    AttachmentSet selectAttachmentsByAttachmentIds(const FlatSet<qint64> &attachmentIds) override
    {
        FORWARDED(selectAttachmentsByAttachmentIds, selectAttachmentsByAttachmentIds(attachmentIds));
    }
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId, const EntityIdRange &range) override
    {
        // Logged as "attachmentIdToLastModifiedMapRange" rather than the method name. A log can
        // then tell this ranged overload apart from the one below, which uses the plain name.
        FORWARDED(attachmentIdToLastModifiedMapRange, attachmentIdToLastModifiedMap(roomId, range));
    }
    // The plain name belongs to the overload without a range.
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId) override
    {
        FORWARDED(attachmentIdToLastModifiedMap, attachmentIdToLastModifiedMap(roomId));
    }
    FlatSet<qint64> attachmentIdsByUserId(qint64 userId) override
    {
        FORWARDED(attachmentIdsByUserId, attachmentIdsByUserId(userId));
    }
    void deleteAttachmentsByTextMessageId(qint64 textMessageId) override
    {
        FORWARDED(deleteAttachmentsByTextMessageId, deleteAttachmentsByTextMessageId(textMessageId));
    }
    void deleteAttachmentsByUserId(qint64 userId) override
    {
        FORWARDED(deleteAttachmentsByUserId, deleteAttachmentsByUserId(userId));
    }
    QByteArray attachmentSummaryChecksum(qint64 roomId, int attachmentsPerPage) override
    {
        FORWARDED(attachmentSummaryChecksum, attachmentSummaryChecksum(roomId, attachmentsPerPage));
    }
    // A count like any other call: logged first, then returned straight from the inner DAO.
    qint64 attachmentCount() override { FORWARDED(attachmentCount, attachmentCount()); }
};

// The task DAO of one kind; the operations are named after the kind's DAO
// from before the two kinds shared their code ("selectAllAttachmentUploadTasks",
// "findAttachmentDownloadTaskByAttachmentId", ...).
template<typename Kind>
class ForwardingAttachmentTaskDao : public ForwardingDao<typename Kind::Dao>
{
public:
    using Task = typename Kind::Task;
    using ForwardingDao<typename Kind::Dao>::ForwardingDao;

    // The base class depends on the template parameter, so its members are reached through this->.
    // An unqualified enter or m_inner would not be found during name lookup.
    void insertOrReplaceTask(const Task &task) override
    {
        // Logged as "insertOrReplace" + taskName with no suffix. If Kind::taskName were
        // "AttachmentUploadTask", this would give "insertOrReplaceAttachmentUploadTask".
        this->enter(operation("insertOrReplace", ""));
        this->m_inner->insertOrReplaceTask(task);
    }
    void deleteTaskByAttachmentId(qint64 attachmentId) override
    {
        // Built as "delete" + taskName + "ByAttachmentId", the same shape as the find operation
        // below.
        this->enter(operation("delete", "ByAttachmentId"));
        this->m_inner->deleteTaskByAttachmentId(attachmentId);
    }
    Task findTaskByAttachmentId(qint64 attachmentId) override
    {
        this->enter(operation("find", "ByAttachmentId"));
        // Here the inner call's result is returned, unlike the void insert and delete above.
        return this->m_inner->findTaskByAttachmentId(attachmentId);
    }
    QList<Task> selectAllTasks() override
    {
        // The suffix "s" makes the task name plural. With taskName "AttachmentDownloadTask", the
        // logged name would be "selectAllAttachmentDownloadTasks".
        this->enter(operation("selectAll", "s"));
        return this->m_inner->selectAllTasks();
    }

private:
    // Concatenates three Latin-1 C strings into a new QString on each call. Kind::taskName must
    // therefore convert to a const char * that stays valid, such as a string constant.
    static QString operation(const char *verb, const char *suffix)
    {
        return QLatin1String(verb) + QLatin1String(Kind::taskName) + QLatin1String(suffix);
    }
};

// Local data items are forwarded unchanged, including the limit passed to
// selectLocalDataItemsByDataType.
class ForwardingLocalDataItemDao : public ForwardingDao<LocalDataItemDao>
{
public:
    using ForwardingDao::ForwardingDao;

    qint64 nextLocalDataItemId() override { FORWARDED(nextLocalDataItemId, nextLocalDataItemId()); }
    void insertOrReplaceLocalDataItem(const LocalDataItem &item) override
    {
        FORWARDED(insertOrReplaceLocalDataItem, insertOrReplaceLocalDataItem(item));
    }
    LocalDataItem findLocalDataItemByLocalDataItemId(qint64 id) override
    {
        FORWARDED(findLocalDataItemByLocalDataItemId, findLocalDataItemByLocalDataItemId(id));
    }
    LocalDataItemList selectLocalDataItemsByDataType(const LocalDataItemDataType &dataType, int limit) override
    {
        FORWARDED(selectLocalDataItemsByDataType, selectLocalDataItemsByDataType(dataType, limit));
    }
    void deleteLocalDataItemByLocalDataItemId(qint64 id) override
    {
        FORWARDED(deleteLocalDataItemByLocalDataItemId, deleteLocalDataItemByLocalDataItemId(id));
    }
    void deleteLocalDataItemsByDataType(const LocalDataItemDataType &dataType) override
    {
        FORWARDED(deleteLocalDataItemsByDataType, deleteLocalDataItemsByDataType(dataType));
    }
};

// Only two operations; the property type goes by const reference to the inner DAO.
class ForwardingServerPropertyDao : public ForwardingDao<ServerPropertyDao>
{
public:
    using ForwardingDao::ForwardingDao;

    void insertOrReplaceServerProperty(const ServerProperty &property) override
    {
        FORWARDED(insertOrReplaceServerProperty, insertOrReplaceServerProperty(property));
    }
    ServerProperty findServerPropertyByServerPropertyType(const ServerPropertyType &type) override
    {
        FORWARDED(findServerPropertyByServerPropertyType, findServerPropertyByServerPropertyType(type));
    }
};

// Spells out enter() and the inner call instead of using FORWARDED, with the same order and
// effect: log first, then forward.
class ForwardingTextMessageDao : public ForwardingDao<TextMessageDao>
{
public:
    using ForwardingDao::ForwardingDao;

    qint64 nextTextMessageId() override
    {
        enter(QStringLiteral("nextTextMessageId"));
        // Ids come from the inner DAO, so any id sequence the test sees is the inner storage's
        // own.
        return m_inner->nextTextMessageId();
    }
    void insertTextMessage(const TextMessage &textMessage) override
    {
        enter(QStringLiteral("insertTextMessage"));
        m_inner->insertTextMessage(textMessage);
    }
    void updateTextMessage(const TextMessage &textMessage) override
    {
        enter(QStringLiteral("updateTextMessage"));
        m_inner->updateTextMessage(textMessage);
    }
    void deleteTextMessageByTextMessageId(qint64 textMessageId) override
    {
        enter(QStringLiteral("deleteTextMessageByTextMessageId"));
        // Deleting one message is reported under its own name, kept separate from the bulk deletes
        // by user, by room and by id range below.
        m_inner->deleteTextMessageByTextMessageId(textMessageId);
    }
    void deleteTextMessagesByUserId(qint64 userId) override
    {
        enter(QStringLiteral("deleteTextMessagesByUserId"));
        m_inner->deleteTextMessagesByUserId(userId);
    }
    void deleteTextMessagesByRoomId(qint64 roomId) override
    {
        enter(QStringLiteral("deleteTextMessagesByRoomId"));
        m_inner->deleteTextMessagesByRoomId(roomId);
    }
    void deleteTextMessagesByRoomIdAndTextMessageIdRange(qint64 roomId, const EntityIdRange &range) override
    {
        enter(QStringLiteral("deleteTextMessagesByRoomIdAndTextMessageIdRange"));
        // The range object is passed through by reference; how its bounds are read is left to the
        // inner DAO.
        m_inner->deleteTextMessagesByRoomIdAndTextMessageIdRange(roomId, range);
    }
    TextMessage findTextMessageByTextMessageId(qint64 textMessageId) override
    {
        enter(QStringLiteral("findTextMessageByTextMessageId"));
        return m_inner->findTextMessageByTextMessageId(textMessageId);
    }
    bool hasTextMessage(qint64 textMessageId) override
    {
        enter(QStringLiteral("hasTextMessage"));
        // A separate existence check, logged apart from the find above, so a log can tell which of
        // the two the code used.
        return m_inner->hasTextMessage(textMessageId);
    }
    TextMessage lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId) override
    {
        enter(QStringLiteral("lastTextMessageByUserIdAndRoomId"));
        return m_inner->lastTextMessageByUserIdAndRoomId(userId, roomId);
    }
    TextMessage lastTopLevelTextMessageInRoom(qint64 roomId) override
    {
        enter(QStringLiteral("lastTopLevelTextMessageInRoom"));
        return m_inner->lastTopLevelTextMessageInRoom(roomId);
    }
    TextMessageSet selectTextMessagesByRoomIdsAndTextMessageType(const FlatSet<qint64> &roomIds,
                                                                 const TextMessageType &textMessageType) override
    {
        enter(QStringLiteral("selectTextMessagesByRoomIdsAndTextMessageType"));
        return m_inner->selectTextMessagesByRoomIdsAndTextMessageType(roomIds, textMessageType);
    }
    IssueChart issueChart(const IssueFilter &issueFilter) override
    {
        enter(QStringLiteral("issueChart"));
        // The filter reaches the inner DAO untouched, and the chart it builds is returned as is.
        return m_inner->issueChart(issueFilter);
    }
    FlatSet<qint64> selectAllTextMessageIds() override
    {
        enter(QStringLiteral("selectAllTextMessageIds"));
        return m_inner->selectAllTextMessageIds();
    }
    FlatSet<qint64> selectTextMessageIdsByUserId(qint64 userId) override
    {
        enter(QStringLiteral("selectTextMessageIdsByUserId"));
        return m_inner->selectTextMessageIdsByUserId(userId);
    }
    FlatSet<qint64> selectTextMessageIdsByUserIdAndRoomId(qint64 userId, qint64 roomId) override
    {
        enter(QStringLiteral("selectTextMessageIdsByUserIdAndRoomId"));
        return m_inner->selectTextMessageIdsByUserIdAndRoomId(userId, roomId);
    }
    TextMessageSet selectTextMessagesByTextMessageIds(const FlatSet<qint64> &textMessageIds) override
    {
        enter(QStringLiteral("selectTextMessagesByTextMessageIds"));
        return m_inner->selectTextMessagesByTextMessageIds(textMessageIds);
    }
    TextMessageSet selectTextMessagesByTextMessageIdsInRooms(const FlatSet<qint64> &textMessageIds,
                                                             const FlatSet<qint64> &roomIds, qint64 maxBytes) override
    {
        enter(QStringLiteral("selectTextMessagesByTextMessageIdsInRooms"));
        // maxBytes is not checked here; any size limit is applied by the inner DAO alone.
        return m_inner->selectTextMessagesByTextMessageIdsInRooms(textMessageIds, roomIds, maxBytes);
    }
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId) override
    {
        enter(QStringLiteral("textMessageIdToLastModifiedMap"));
        return m_inner->textMessageIdToLastModifiedMap(roomId);
    }
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId, const EntityIdRange &range) override
    {
        // The range overload is logged as "textMessageIdToLastModifiedMap(range)". This naming
        // differs from the attachment DAO's "...Range" form, so a test has to match each class's
        // own spelling.
        enter(QStringLiteral("textMessageIdToLastModifiedMap(range)"));
        return m_inner->textMessageIdToLastModifiedMap(roomId, range);
    }
    QByteArray textMessageSummaryChecksum(qint64 roomId, int textMessagesPerPage) override
    {
        enter(QStringLiteral("textMessageSummaryChecksum"));
        return m_inner->textMessageSummaryChecksum(roomId, textMessagesPerPage);
    }
    TextMessageSet selectLatestTextMessagesInRoom(qint64 roomId, qint64 afterTextMessageId, int limit,
                                                  TextMessageWindowBudget budget) override
    {
        // The budget is copied into this call and passed on to the inner DAO by value.
        enter(QStringLiteral("selectLatestTextMessagesInRoom"));
        return m_inner->selectLatestTextMessagesInRoom(roomId, afterTextMessageId, limit, budget);
    }
    TextMessageSet selectPreviousTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId,
                                                    int limit, TextMessageWindowBudget budget) override
    {
        enter(QStringLiteral("selectPreviousTextMessagesInRoom"));
        // Parent id, message id, limit and budget reach the inner DAO in the order they arrived.
        return m_inner->selectPreviousTextMessagesInRoom(roomId, parentTextMessageId, textMessageId, limit, budget);
    }
    TextMessageSet selectNextTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId,
                                                int limit, TextMessageWindowBudget budget) override
    {
        enter(QStringLiteral("selectNextTextMessagesInRoom"));
        return m_inner->selectNextTextMessagesInRoom(roomId, parentTextMessageId, textMessageId, limit, budget);
    }
    UnreadTextMessagesSummary unreadTextMessagesSummaryByUserId(qint64 userId) override
    {
        enter(QStringLiteral("unreadTextMessagesSummaryByUserId"));
        return m_inner->unreadTextMessagesSummaryByUserId(userId);
    }
    void setTextMessageReadTimestampsByTextMessageIds(const FlatSet<qint64> &textMessageIds, qint64 userId,
                                                      qint64 readTimestampUtcMillis) override
    {
        enter(QStringLiteral("setTextMessageReadTimestampsByTextMessageIds"));
        // A write that returns nothing, logged before the timestamps are stored by the inner DAO.
        m_inner->setTextMessageReadTimestampsByTextMessageIds(textMessageIds, userId, readTimestampUtcMillis);
    }
    FlatSet<qint64> setReadTimestampsForUnreadTextMessagesInRoom(qint64 roomId, qint64 userId,
                                                                 qint64 readTimestampUtcMillis) override
    {
        enter(QStringLiteral("setReadTimestampsForUnreadTextMessagesInRoom"));
        // Returns the ids the inner DAO reports as newly marked read, unchanged.
        return m_inner->setReadTimestampsForUnreadTextMessagesInRoom(roomId, userId, readTimestampUtcMillis);
    }
    FlatSet<qint64> selectUserIdsWhoCreatedTextMessagesInRoom(qint64 roomId) override
    {
        enter(QStringLiteral("selectUserIdsWhoCreatedTextMessagesInRoom"));
        return m_inner->selectUserIdsWhoCreatedTextMessagesInRoom(roomId);
    }
    DiscussionChart discussionChartByRoomId(qint64 roomId) override
    {
        enter(QStringLiteral("discussionChartByRoomId"));
        return m_inner->discussionChartByRoomId(roomId);
    }
    qint64 textMessageCount() override
    {
        enter(QStringLiteral("textMessageCount"));
        return m_inner->textMessageCount();
    }
    EntityIdRange topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(qint64 roomId,
                                                                        const TimeRange &createdTimeRange) override
    {
        enter(QStringLiteral("topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange"));
        // Forwards the created-time window; the id range that comes back belongs to the inner
        // storage.
        return m_inner->topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(roomId, createdTimeRange);
    }

};

// The one wrapper with a const override, which relies on enter() being const.
class ForwardingUserSessionSnapshotDao : public ForwardingDao<UserSessionSnapshotDao>
{
public:
    using ForwardingDao::ForwardingDao;

    QList<UserSessionSnapshot> allUserSessionSnapshots() const override
    {
        // Works inside a const method because m_inner is a pointer member: constness of this
        // wrapper does not reach the inner DAO.
        FORWARDED(allUserSessionSnapshots, allUserSessionSnapshots());
    }
    void insertUserSessionSnapshot(const UserSessionSnapshot &snapshot) override
    {
        FORWARDED(insertUserSessionSnapshot, insertUserSessionSnapshot(snapshot));
    }
    void deleteUserSessionSnapshotByUserSessionId(const QByteArray &userSessionId) override
    {
        // The session id is a byte array and is forwarded exactly as given.
        FORWARDED(deleteUserSessionSnapshotByUserSessionId, deleteUserSessionSnapshotByUserSessionId(userSessionId));
    }
    // Clearing all snapshots is logged as a single operation, whatever number of rows the inner
    // DAO removes.
    void deleteAllUserSessionSnapshots() override { FORWARDED(deleteAllUserSessionSnapshots, deleteAllUserSessionSnapshots()); }
};

#undef FORWARDED
