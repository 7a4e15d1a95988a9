/*
 * Creates, updates and deletes user accounts in the storage, each public writer running its
 * private do-step inside EngineOperationScope::run, and answers lookups by reading the user and
 * relation DAOs. Creation and update refuse a taken id or a user name held by someone else before
 * writing, then emit an event. An update to DeletionInProgress arms a timer whose handler rereads
 * the user and deletes it through deleteUser. Deletion clears attachments and their tasks,
 * messages, private rooms, memberships, the picture and session snapshots before the user row,
 * then checks that the row is gone before emitting.
 */
#include "engine/impl/user_engine_impl.h"

#include "engine/attachment_download_task_engine.h"
#include "engine/attachment_upload_task_engine.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/events/user_created_engine_event.h"
#include "engine/events/user_deleted_engine_event.h"
#include "engine/events/user_updated_engine_event.h"
#include "engine/impl/engine_log.h"
#include "engine/impl/engine_operation_scope.h"
#include "engine/room_engine.h"
#include "engine/user_picture_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/room/room_type.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "persistent_data_entities/session/user_session_snapshot.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_set.h"
#include "storage/storage_interface/dao/attachment_dao.h"
#include "storage/storage_interface/dao/text_message_dao.h"
#include "storage/storage_interface/dao/user_dao.h"
#include "storage/storage_interface/dao/user_session_snapshot_dao.h"
#include "storage/storage_interface/dao/user_to_room_relation_dao.h"
#include "storage/storage_interface/storage.h"
#include "storage/storage_interface/storage_exception.h"

#include <QtCore/QList>
#include <QtCore/QTimer>

#include <utility>

namespace engine_impl {

namespace {

// Delay before a user saved as DeletionInProgress is deleted; runScheduledDeletion rechecks the
// status after it, so the account can still be put back within this window.
constexpr int kScheduledDeletionDelayMillis = 1000;

} // namespace

UserEngineImpl::UserEngineImpl(Storage *storage, Engine *engine)
    : UserEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{
}

UserEngineImpl::~UserEngineImpl() = default;

qint64 UserEngineImpl::nextUserId()
{
    return m_storage->userDao()->nextUserId();
}

void UserEngineImpl::createUser(const User &user)
{
    EngineOperationScope::run(m_storage, [&] { doCreateUser(user); });
}

void UserEngineImpl::updateUser(const User &user)
{
    EngineOperationScope::run(m_storage, [&] { doUpdateUser(user); });
}

void UserEngineImpl::deleteUser(qint64 userId)
{
    EngineOperationScope::run(m_storage, [&] { doDeleteUser(userId); });
}

void UserEngineImpl::doCreateUser(const User &user)
{
    // An existing row under this id is refused rather than replaced, since insertOrReplaceUser
    // below would otherwise overwrite it.
    if (!findUserByUserId(user.userId()).isNull()) {
        engineCritical() << "User already exists with userId=" << user.userId();
        EngineRefusalWatch::hear(QStringLiteral("User already exists with userId=%1.").arg(user.userId()));
        return;
    }
    if (isUserNameTakenByAnotherUser(user)) {
        return;
    }
    m_storage->userDao()->insertOrReplaceUser(user);
    emit engineEvent(UserCreatedEngineEvent(user.userId()));
}

void UserEngineImpl::doUpdateUser(const User &user)
{
    // Read before the write so that the update event can carry both the old and the new state.
    const User oldUser = findUserByUserId(user.userId());
    if (oldUser.isNull()) {
        engineRequestRefusal(EngineError::userNotFound(user.userId()));
        return;
    }
    if (isUserNameTakenByAnotherUser(user)) {
        return;
    }
    m_storage->userDao()->insertOrReplaceUser(user);
    emit engineEvent(UserUpdatedEngineEvent(user, oldUser));
    // Every update that writes this status arms another timer; with two such updates, the first
    // timer deletes the user and the second finds it null and drops out.
    if (user.status() == UserStatus::DeletionInProgress) {
        const qint64 userId = user.userId();
        // Dropped with the engine when it goes first.
        QTimer::singleShot(kScheduledDeletionDelayMillis, Qt::PreciseTimer, this,
                           [this, userId] { runScheduledDeletion(userId); });
    }
}

void UserEngineImpl::runScheduledDeletion(qint64 userId)
{
    // Runs from the event loop, through which no exception may pass: a
    // storage failure is reported here as the event dispatch would.
    try {
        // The user may have been put back, or deleted, since the update.
        const User user = findUserByUserId(userId);
        if (user.isNull() || user.status() != UserStatus::DeletionInProgress) {
            engineDebug() << "Scheduled deletion dropped, the user is no longer to be deleted: userId=" << userId;
            return;
        }
        // Goes through the public deleteUser, so the deletion gets its own operation scope like
        // any other caller's.
        deleteUser(userId);
    } catch (const StorageException &exception) {
        engineCritical() << exception.toString();
    }
}

bool UserEngineImpl::isUserNameTakenByAnotherUser(const User &user)
{
    const User holder = m_storage->userDao()->findUserByUserName(user.userName());
    // A holder with the same id is the user itself, as when an update keeps the name: user 7 saved
    // with its own name gets false, while user 8 asking for that name gets true.
    if (holder.isNull() || holder.userId() == user.userId()) {
        return false;
    }
    engineWarning() << "Username is already taken by userId=" << holder.userId();
    EngineRefusalWatch::hear(QStringLiteral("Username is already taken."));
    return true;
}

void UserEngineImpl::doDeleteUser(qint64 userId)
{
    const User user = findUserByUserId(userId);
    if (user.isNull()) {
        engineRequestRefusal(EngineError::userNotFound(userId));
        return;
    }
    engineDebug() << "Starting to delete a user:" << user.toString();
    // Computed while the user and the memberships still exist.
    const FlatSet<qint64> usersToNotify = usersToNotifyAboutUser(userId);
    AttachmentDao *attachmentDao = m_storage->attachmentDao();
    // Collected before the rows go, because the event and both task engines need the ids of
    // attachments that no longer exist afterwards.
    const FlatSet<qint64> deletedAttachmentIds = attachmentDao->attachmentIdsByUserId(userId);

    // Upload and download tasks are dropped first, so none is left pointing at an attachment
    // removed a few lines below.
    m_engine->attachmentUploadTaskEngine()->deleteTasksByAttachmentIds(deletedAttachmentIds);
    m_engine->attachmentDownloadTaskEngine()->deleteTasksByAttachmentIds(deletedAttachmentIds);
    attachmentDao->deleteAttachmentsByUserId(userId);
    m_storage->textMessageDao()->deleteTextMessagesByUserId(userId);

    RoomEngine *roomEngine = m_engine->roomEngine();
    // Only private rooms are deleted with the user; memberships in other rooms are removed below,
    // and those rooms stay.
    const FlatSet<qint64> privateRoomIds = roomEngine->roomIdsByUserIdAndRoomType(userId, RoomType::Private);
    for (const qint64 roomId : privateRoomIds.values()) {
        roomEngine->deleteRoom(roomId);
    }
    m_engine->userToRoomRelationEngine()->deleteUserToRoomRelationsByUserId(userId);
    m_engine->userPictureEngine()->deleteUserPicture(userId);
    // The snapshots refer to the user row and would make its deletion fail.
    deleteUserSessionSnapshots(userId);
    UserDao *userDao = m_storage->userDao();
    userDao->deleteUserByUserId(userId);

    // Reads the row back: if it survived the delete, the failure is logged and no
    // UserDeletedEngineEvent is emitted.
    if (!userDao->findUserByUserId(userId).isNull()) {
        engineCritical() << "Cannot delete user:" << user.toString();
        EngineRefusalWatch::hear(QStringLiteral("Cannot delete user with userId=%1.").arg(userId));
        return;
    }
    engineDebug() << "User deleted successfully:" << user.toString();
    emit engineEvent(UserDeletedEngineEvent(userId, deletedAttachmentIds, usersToNotify));
}

void UserEngineImpl::deleteUserSessionSnapshots(qint64 userId)
{
    UserSessionSnapshotDao *snapshotDao = m_storage->userSessionSnapshotDao();
    // Reads every snapshot and filters by user id here, deleting the matches one session id at a
    // time; a user with no snapshots deletes nothing.
    const QList<UserSessionSnapshot> snapshots = snapshotDao->allUserSessionSnapshots();
    for (const UserSessionSnapshot &snapshot : snapshots) {
        if (snapshot.userId() == userId) {
            snapshotDao->deleteUserSessionSnapshotByUserSessionId(snapshot.userSessionId());
        }
    }
}

UserSet UserEngineImpl::selectAllUsers()
{
    return m_storage->userDao()->selectAllUsers();
}

User UserEngineImpl::findUserByUserId(qint64 userId)
{
    return m_storage->userDao()->findUserByUserId(userId);
}

User UserEngineImpl::findUserByUserName(const QString &userName)
{
    return m_storage->userDao()->findUserByUserName(userName);
}

User UserEngineImpl::findUserByEmailAddress(const QString &emailAddress)
{
    // Case is folded on both sides, and only each user's first email address is compared; the
    // first match in the set wins, and an empty User means none matched.
    const QString needle = emailAddress.toLower();
    const UserSet users = m_storage->userDao()->selectAllUsers();
    for (const User &user : users) {
        if (user.properties().firstEmailAddress().toLower() == needle) {
            return user;
        }
    }
    return User();
}

UserSet UserEngineImpl::selectUsersByUserIds(const FlatSet<qint64> &userIds)
{
    // Loads every user and filters the set in memory by the given ids.
    return m_storage->userDao()->selectAllUsers().usersByUserIds(userIds);
}

UserSet UserEngineImpl::selectUsersByRoomId(qint64 roomId)
{
    // Member ids come from the room's relations, followed by the same in-memory filter over all
    // users as selectUsersByUserIds.
    const FlatSet<qint64> userIds =
        m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByRoomId(roomId).userIds();
    return m_storage->userDao()->selectAllUsers().usersByUserIds(userIds);
}

FlatSet<qint64> UserEngineImpl::userIdsByRoomId(qint64 roomId)
{
    // Runs for every message posted into the room: collected and sorted once
    // rather than inserted one by one into the growing set.
    const UserToRoomRelationSet relations =
        m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByRoomId(roomId);
    QList<qint64> userIds;
    userIds.reserve(relations.relations().size());
    for (const UserToRoomRelation &relation : relations.relations()) {
        userIds.append(relation.userId());
    }
    return FlatSet<qint64>(std::move(userIds));
}

FlatSet<qint64> UserEngineImpl::usersToNotifyAboutUser(qint64 userId)
{
    // Admins plus users sharing a room with userId; someone in both lists is appended twice before
    // the FlatSet is built from the list.
    QList<qint64> userIds = m_storage->userDao()->selectUsersByAdminRole(true).userIds().values();
    userIds.append(m_storage->userToRoomRelationDao()->userIdsByMutualRooms(userId).values());
    return FlatSet<qint64>(std::move(userIds));
}

} // namespace engine_impl
