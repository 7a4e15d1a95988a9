/*
 * Wraps a Storage so that tests can watch and break its DAO traffic. The constructor takes the
 * inner storage, adopts it as a Qt child and builds one counting wrapper around each inner DAO
 * pointer, all sharing this object's single CallLog. Every counted call first reports its
 * operation name to the log, which may throw, and only then reaches the inner DAO. Tests fetch the
 * log through log(), read counts by name, reset between phases and arm failNext before the step
 * that should fail. Savepoint rollback is counted too; everything else not wrapped goes straight
 * to the inner storage.
 */
#pragma once

// A Storage that passes every call to another storage through DAOs that
// count the calls of each operation by name and can be told to fail the next
// call of an operation (it then throws StorageException without calling the
// inner DAO, as a failed statement would).

#include "persistent_data_entities/src/attachment/attachment.h"
#include "persistent_data_entities/src/attachment/attachment_download_task.h"
#include "persistent_data_entities/src/attachment/attachment_set.h"
#include "persistent_data_entities/src/attachment/attachment_upload_task.h"
#include "persistent_data_entities/src/entity_ids/entity_id_range.h"
#include "persistent_data_entities/src/entity_ids/entity_id_to_last_modified_map.h"
#include "persistent_data_entities/src/local_data/local_data_item.h"
#include "persistent_data_entities/src/room/room.h"
#include "persistent_data_entities/src/room/room_set.h"
#include "persistent_data_entities/src/room/user_to_room_relation.h"
#include "persistent_data_entities/src/room/user_to_room_relation_set.h"
#include "persistent_data_entities/src/server_property/server_property.h"
#include "persistent_data_entities/src/user/user.h"
#include "persistent_data_entities/src/user/user_picture.h"
#include "persistent_data_entities/src/user/user_set.h"
#include "storage/storage_impl/src/dao/attachment_dao.h"
#include "storage/storage_impl/src/dao/attachment_task_kinds.h"
#include "storage/storage_impl/src/dao/local_data_item_dao.h"
#include "storage/storage_impl/src/dao/room_dao.h"
#include "storage/storage_impl/src/dao/server_property_dao.h"
#include "storage/storage_impl/src/dao/user_dao.h"
#include "storage/storage_impl/src/dao/user_picture_dao.h"
#include "storage/storage_impl/src/dao/user_to_room_relation_dao.h"
#include "storage/storage_impl/src/storage.h"
#include "storage/storage_impl/src/storage_exception.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>

namespace storage_cache_test {

// Calls per operation name, shared by all DAOs of one CountingStorage.
class CallLog
{
public:
    // An operation never called reads 0, as QHash::value returns a default int.
    int count(const QString &operation) const { return m_counts.value(operation); }
    // Clears only the counts; a failure armed by failNext stays armed.
    void reset() { m_counts.clear(); }
    // The next call of the operation throws StorageException.
    void failNext(const QString &operation) { m_failingOperation = operation; }

    // The count rises before the failure check, so a failed call is still counted. Only one
    // operation can be armed at a time; arming another replaces it. The failure is one-shot: the
    // name is cleared before the throw, so the next call passes.
    void called(const QString &operation)
    {
        ++m_counts[operation];
        if (operation == m_failingOperation) {
            m_failingOperation.clear();
            // The first argument names the test namespace and operation, e.g.
            // "storage_cache_test::insertOrReplaceUser:1".
            throw StorageException(QStringLiteral("storage_cache_test::") + operation + QStringLiteral(":1"),
                                   QStringLiteral("injected failure"));
        }
    }

private:
    QHash<QString, int> m_counts;
    // The armed operation name. No counted name is empty, so an empty value arms nothing.
    QString m_failingOperation;
};

// Logs first, so an armed failure throws before the inner DAO is touched; it then returns the
// inner call's result, which is also valid for void methods. It expands to two statements and must
// form the whole braced body of a method. The stringized operation is the counted name and need
// not equal the method name.
#define COUNTED(operation, call)                                                                                       \
    m_log->called(QStringLiteral(#operation));                                                                         \
    return m_inner->call

class CountingUserDao : public UserDao
{
public:
    // Neither pointer is owned. Both point into the CountingStorage that holds this DAO: the log
    // is its member and the inner DAO belongs to its child storage.
    CountingUserDao(UserDao *inner, CallLog *log) : m_inner(inner), m_log(log) {}
    qint64 nextUserId() override { COUNTED(nextUserId, nextUserId()); }
    void insertOrReplaceUser(const User &user) override { COUNTED(insertOrReplaceUser, insertOrReplaceUser(user)); }
    void deleteUserByUserId(qint64 userId) override { COUNTED(deleteUserByUserId, deleteUserByUserId(userId)); }
    User findUserByUserId(qint64 userId) override { COUNTED(findUserByUserId, findUserByUserId(userId)); }
    User findUserByUserName(const QString &name) override { COUNTED(findUserByUserName, findUserByUserName(name)); }
    UserSet selectAllUsers() override { COUNTED(selectAllUsers, selectAllUsers()); }
    UserSet selectUsersByAdminRole(bool isAdmin) override
    {
        COUNTED(selectUsersByAdminRole, selectUsersByAdminRole(isAdmin));
    }

private:
    UserDao *m_inner;
    CallLog *m_log;
};

// Counts every picture operation, including the checksum and count queries, under its own method
// name.
class CountingUserPictureDao : public UserPictureDao
{
public:
    CountingUserPictureDao(UserPictureDao *inner, CallLog *log) : m_inner(inner), m_log(log) {}
    void insertOrReplaceUserPicture(const UserPicture &picture) override
    {
        COUNTED(insertOrReplaceUserPicture, insertOrReplaceUserPicture(picture));
    }
    void deleteUserPictureByUserId(qint64 userId) override
    {
        COUNTED(deleteUserPictureByUserId, deleteUserPictureByUserId(userId));
    }
    UserPicture findUserPictureByUserId(qint64 userId) override
    {
        COUNTED(findUserPictureByUserId, findUserPictureByUserId(userId));
    }
    QByteArray usersPicturesChecksumByUsersIds(const FlatSet<qint64> &userIds) override
    {
        COUNTED(usersPicturesChecksumByUsersIds, usersPicturesChecksumByUsersIds(userIds));
    }
    qint64 userPictureLastModifiedUtcMillisByUserId(qint64 userId) override
    {
        COUNTED(userPictureLastModifiedUtcMillisByUserId, userPictureLastModifiedUtcMillisByUserId(userId));
    }
    qint64 userPictureCount() override { COUNTED(userPictureCount, userPictureCount()); }

private:
    UserPictureDao *m_inner;
    CallLog *m_log;
};

// Counts room lookups, writes and id allocation by method name.
class CountingRoomDao : public RoomDao
{
public:
    CountingRoomDao(RoomDao *inner, CallLog *log) : m_inner(inner), m_log(log) {}
    qint64 nextRoomId() override { COUNTED(nextRoomId, nextRoomId()); }
    void insertOrReplaceRoom(const Room &room) override { COUNTED(insertOrReplaceRoom, insertOrReplaceRoom(room)); }
    Room findRoomByRoomId(qint64 roomId) override { COUNTED(findRoomByRoomId, findRoomByRoomId(roomId)); }
    RoomSet selectAllRooms() override { COUNTED(selectAllRooms, selectAllRooms()); }
    void deleteRoomByRoomId(qint64 roomId) override { COUNTED(deleteRoomByRoomId, deleteRoomByRoomId(roomId)); }

private:
    RoomDao *m_inner;
    CallLog *m_log;
};

// Counts relation queries; each of the three select variants is logged under its own name.
class CountingUserToRoomRelationDao : public UserToRoomRelationDao
{
public:
    CountingUserToRoomRelationDao(UserToRoomRelationDao *inner, CallLog *log) : m_inner(inner), m_log(log) {}
    void insertOrReplaceUserToRoomRelation(const UserToRoomRelation &relation) override
    {
        COUNTED(insertOrReplaceUserToRoomRelation, insertOrReplaceUserToRoomRelation(relation));
    }
    void deleteUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) override
    {
        COUNTED(deleteUserToRoomRelationByUserIdAndRoomId, deleteUserToRoomRelationByUserIdAndRoomId(userId, roomId));
    }
    UserToRoomRelationSet selectUserToRoomRelationsByUserId(qint64 userId) override
    {
        COUNTED(selectUserToRoomRelationsByUserId, selectUserToRoomRelationsByUserId(userId));
    }
    UserToRoomRelationSet selectUserToRoomRelationsByRoomId(qint64 roomId) override
    {
        COUNTED(selectUserToRoomRelationsByRoomId, selectUserToRoomRelationsByRoomId(roomId));
    }
    UserToRoomRelationSet selectUserToRoomRelationsByRoomIds(const FlatSet<qint64> &roomIds) override
    {
        COUNTED(selectUserToRoomRelationsByRoomIds, selectUserToRoomRelationsByRoomIds(roomIds));
    }
    UserToRoomRelationSet selectAllUserToRoomRelations() override
    {
        COUNTED(selectAllUserToRoomRelations, selectAllUserToRoomRelations());
    }
    UserToRoomRelation findUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) override
    {
        COUNTED(findUserToRoomRelationByUserIdAndRoomId, findUserToRoomRelationByUserIdAndRoomId(userId, roomId));
    }
    FlatSet<qint64> userIdsByMutualRooms(qint64 userId) override
    {
        COUNTED(userIdsByMutualRooms, userIdsByMutualRooms(userId));
    }

private:
    UserToRoomRelationDao *m_inner;
    CallLog *m_log;
};

// Counts attachment operations by method name, except the range overload below.
class CountingAttachmentDao : public AttachmentDao
{
public:
    CountingAttachmentDao(AttachmentDao *inner, CallLog *log) : m_inner(inner), m_log(log) {}
    qint64 nextAttachmentId() override { COUNTED(nextAttachmentId, nextAttachmentId()); }
    void insertAttachment(const Attachment &attachment) override
    {
        COUNTED(insertAttachment, insertAttachment(attachment));
    }
    void updateAttachment(const Attachment &attachment) override
    {
        COUNTED(updateAttachment, updateAttachment(attachment));
    }
    void deleteAttachmentByAttachmentId(qint64 attachmentId) override
    {
        COUNTED(deleteAttachmentByAttachmentId, deleteAttachmentByAttachmentId(attachmentId));
    }
    void deleteAttachmentsByRoomId(qint64 roomId) override
    {
        COUNTED(deleteAttachmentsByRoomId, deleteAttachmentsByRoomId(roomId));
    }
    Attachment findAttachmentByAttachmentId(qint64 attachmentId) override
    {
        COUNTED(findAttachmentByAttachmentId, findAttachmentByAttachmentId(attachmentId));
    }
    AttachmentSet selectAttachmentsByTextMessageId(qint64 textMessageId) override
    {
        COUNTED(selectAttachmentsByTextMessageId, selectAttachmentsByTextMessageId(textMessageId));
    }
    AttachmentSet selectAttachmentsByAttachmentIds(const FlatSet<qint64> &attachmentIds) override
    {
        COUNTED(selectAttachmentsByAttachmentIds, selectAttachmentsByAttachmentIds(attachmentIds));
    }
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId, const EntityIdRange &range) override
    {
        // The range overload has its own count name, so tests can tell it apart from the
        // one-argument form.
        COUNTED(attachmentIdToLastModifiedMapRange, attachmentIdToLastModifiedMap(roomId, range));
    }
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId) override
    {
        COUNTED(attachmentIdToLastModifiedMap, attachmentIdToLastModifiedMap(roomId));
    }
    FlatSet<qint64> attachmentIdsByUserId(qint64 userId) override
    {
        COUNTED(attachmentIdsByUserId, attachmentIdsByUserId(userId));
    }
    void deleteAttachmentsByTextMessageId(qint64 textMessageId) override
    {
        COUNTED(deleteAttachmentsByTextMessageId, deleteAttachmentsByTextMessageId(textMessageId));
    }
    void deleteAttachmentsByUserId(qint64 userId) override
    {
        COUNTED(deleteAttachmentsByUserId, deleteAttachmentsByUserId(userId));
    }
    QByteArray attachmentSummaryChecksum(qint64 roomId, int attachmentsPerPage) override
    {
        COUNTED(attachmentSummaryChecksum, attachmentSummaryChecksum(roomId, attachmentsPerPage));
    }
    qint64 attachmentCount() override { COUNTED(attachmentCount, attachmentCount()); }

private:
    AttachmentDao *m_inner;
    CallLog *m_log;
};

// The task DAO of one kind; the operations are logged under the names of the
// kind's DAO from before the two kinds shared their code
// ("selectAllAttachmentUploadTasks", "findAttachmentDownloadTaskByAttachmentId", ...).
template<typename Kind>
class CountingAttachmentTaskDao : public Kind::Dao
{
public:
    using Task = typename Kind::Task;

    CountingAttachmentTaskDao(typename Kind::Dao *inner, CallLog *log) : m_inner(inner), m_log(log) {}
    // Logs, then forwards, like COUNTED, so an armed failure throws before the inner DAO runs.
    void insertOrReplaceTask(const Task &task) override
    {
        m_log->called(operation("insertOrReplace", ""));
        m_inner->insertOrReplaceTask(task);
    }
    void deleteTaskByAttachmentId(qint64 attachmentId) override
    {
        m_log->called(operation("delete", "ByAttachmentId"));
        m_inner->deleteTaskByAttachmentId(attachmentId);
    }
    Task findTaskByAttachmentId(qint64 attachmentId) override
    {
        m_log->called(operation("find", "ByAttachmentId"));
        return m_inner->findTaskByAttachmentId(attachmentId);
    }
    QList<Task> selectAllTasks() override
    {
        // The "s" suffix gives "selectAll", then the kind's taskName, then "s".
        m_log->called(operation("selectAll", "s"));
        return m_inner->selectAllTasks();
    }

private:
    static QString operation(const char *verb, const char *suffix)
    {
        // Kind must supply Dao, Task and a C-string taskName; the name is verb + taskName +
        // suffix.
        return QLatin1String(verb) + QLatin1String(Kind::taskName) + QLatin1String(suffix);
    }

    typename Kind::Dao *m_inner;
    CallLog *m_log;
};

// Counts local data item operations by method name.
class CountingLocalDataItemDao : public LocalDataItemDao
{
public:
    CountingLocalDataItemDao(LocalDataItemDao *inner, CallLog *log) : m_inner(inner), m_log(log) {}
    qint64 nextLocalDataItemId() override { COUNTED(nextLocalDataItemId, nextLocalDataItemId()); }
    void insertOrReplaceLocalDataItem(const LocalDataItem &item) override
    {
        COUNTED(insertOrReplaceLocalDataItem, insertOrReplaceLocalDataItem(item));
    }
    LocalDataItem findLocalDataItemByLocalDataItemId(qint64 id) override
    {
        COUNTED(findLocalDataItemByLocalDataItemId, findLocalDataItemByLocalDataItemId(id));
    }
    LocalDataItemList selectLocalDataItemsByDataType(const LocalDataItemDataType &dataType, int limit) override
    {
        COUNTED(selectLocalDataItemsByDataType, selectLocalDataItemsByDataType(dataType, limit));
    }
    void deleteLocalDataItemByLocalDataItemId(qint64 id) override
    {
        COUNTED(deleteLocalDataItemByLocalDataItemId, deleteLocalDataItemByLocalDataItemId(id));
    }
    void deleteLocalDataItemsByDataType(const LocalDataItemDataType &dataType) override
    {
        COUNTED(deleteLocalDataItemsByDataType, deleteLocalDataItemsByDataType(dataType));
    }

private:
    LocalDataItemDao *m_inner;
    CallLog *m_log;
};

// Counts the two server property operations by method name.
class CountingServerPropertyDao : public ServerPropertyDao
{
public:
    CountingServerPropertyDao(ServerPropertyDao *inner, CallLog *log) : m_inner(inner), m_log(log) {}
    void insertOrReplaceServerProperty(const ServerProperty &property) override
    {
        COUNTED(insertOrReplaceServerProperty, insertOrReplaceServerProperty(property));
    }
    ServerProperty findServerPropertyByServerPropertyType(const ServerPropertyType &type) override
    {
        COUNTED(findServerPropertyByServerPropertyType, findServerPropertyByServerPropertyType(type));
    }

private:
    ServerPropertyDao *m_inner;
    CallLog *m_log;
};

#undef COUNTED

// Owns inner (as a Qt child); passes the text message and user session
// snapshot DAOs through uncounted and forwards writesLost.
class CountingStorage : public Storage
{
public:
    // The base gets no parent, so the owner decides this object's lifetime. Each counting DAO is
    // built around the DAO that inner returns now; only the address of m_log is taken here.
    explicit CountingStorage(Storage *inner)
        : Storage(nullptr)
        , m_inner(inner)
        , m_userDao(inner->userDao(), &m_log)
        , m_userPictureDao(inner->userPictureDao(), &m_log)
        , m_roomDao(inner->roomDao(), &m_log)
        , m_relationDao(inner->userToRoomRelationDao(), &m_log)
        , m_attachmentDao(inner->attachmentDao(), &m_log)
        , m_uploadTaskDao(inner->attachmentUploadTaskDao(), &m_log)
        , m_downloadTaskDao(inner->attachmentDownloadTaskDao(), &m_log)
        , m_localDataItemDao(inner->localDataItemDao(), &m_log)
        , m_serverPropertyDao(inner->serverPropertyDao(), &m_log)
    {
        // From here on the inner storage is deleted as a child of this object.
        m_inner->setParent(this);
        // Re-emits writesLost, so listeners on the wrapper see losses reported by the inner
        // storage. With this as the context, the connection ends when the wrapper is destroyed.
        QObject::connect(m_inner, &Storage::writesLost, this, [this](const QString &reason) { emit writesLost(reason); });
    }

    // Tests use the log to read counts and to arm failures.
    CallLog &log() { return m_log; }
    Storage *inner() const { return m_inner; }

    UserDao *userDao() override { return &m_userDao; }
    UserPictureDao *userPictureDao() override { return &m_userPictureDao; }
    RoomDao *roomDao() override { return &m_roomDao; }
    UserToRoomRelationDao *userToRoomRelationDao() override { return &m_relationDao; }
    // Not wrapped, so these calls never appear in the log and cannot be made to fail.
    TextMessageDao *textMessageDao() override { return m_inner->textMessageDao(); }
    AttachmentDao *attachmentDao() override { return &m_attachmentDao; }
    AttachmentUploadTaskDao *attachmentUploadTaskDao() override { return &m_uploadTaskDao; }
    AttachmentDownloadTaskDao *attachmentDownloadTaskDao() override { return &m_downloadTaskDao; }
    LocalDataItemDao *localDataItemDao() override { return &m_localDataItemDao; }
    ServerPropertyDao *serverPropertyDao() override { return &m_serverPropertyDao; }
    UserSessionSnapshotDao *userSessionSnapshotDao() override { return m_inner->userSessionSnapshotDao(); }
    const QString &databaseFilePathName() const override { return m_inner->databaseFilePathName(); }

    // Setting and releasing savepoints is not counted; only rollback is logged.
    qint64 setSavepoint() override { return m_inner->setSavepoint(); }
    void rollbackToSavepoint(qint64 savepointId) override
    {
        // Logged before the inner rollback, so an armed rollbackToSavepoint failure throws and the
        // inner storage never rolls back.
        m_log.called(QStringLiteral("rollbackToSavepoint"));
        m_inner->rollbackToSavepoint(savepointId);
    }
    void releaseSavepoint(qint64 savepointId) override { m_inner->releaseSavepoint(savepointId); }
    bool hasUncommittedWrites() const override { return m_inner->hasUncommittedWrites(); }

private:
    // The counting DAOs are destroyed with the other members before ~QObject deletes the inner
    // storage, so their inner pointers stay valid while they live.
    Storage *m_inner;
    CallLog m_log;
    CountingUserDao m_userDao;
    CountingUserPictureDao m_userPictureDao;
    CountingRoomDao m_roomDao;
    CountingUserToRoomRelationDao m_relationDao;
    CountingAttachmentDao m_attachmentDao;
    CountingAttachmentTaskDao<AttachmentUploadTaskKind> m_uploadTaskDao;
    CountingAttachmentTaskDao<AttachmentDownloadTaskKind> m_downloadTaskDao;
    CountingLocalDataItemDao m_localDataItemDao;
    CountingServerPropertyDao m_serverPropertyDao;
};

} // namespace storage_cache_test
