/*
 * Keeps rooms and their memberships in storage and announces each change as an engine event. Each
 * public writer runs its do-method inside EngineOperationScope::run. Each do-method validates its
 * input, writes through the DAOs and emits one event at the end. Deleting a room or clearing its
 * history also reaches other engines through the facade: the attachment upload and download task
 * engines, the user-to-room relation engine and, for the discussion chart, the text message
 * engine. The queries read the DAOs directly and filter rooms in memory.
 */
#include "engine/impl/room_engine_impl.h"

#include "engine/attachment_download_task_engine.h"
#include "engine/attachment_upload_task_engine.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/events/chat_history_cleared_engine_event.h"
#include "engine/events/room_created_engine_event.h"
#include "engine/events/room_deleted_engine_event.h"
#include "engine/events/room_updated_engine_event.h"
#include "engine/impl/engine_log.h"
#include "engine/impl/engine_operation_scope.h"
#include "engine/text_message_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/attachment/attachment_set.h"
#include "persistent_data_entities/discussion_chart/discussion_chart.h"
#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/room_type.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "persistent_data_entities/text_message/time_range.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_interface/dao/attachment_dao.h"
#include "storage/storage_interface/dao/room_dao.h"
#include "storage/storage_interface/dao/text_message_dao.h"
#include "storage/storage_interface/dao/user_dao.h"
#include "storage/storage_interface/dao/user_to_room_relation_dao.h"
#include "storage/storage_interface/storage.h"

#include <QtCore/QDateTime>

namespace engine_impl {

RoomEngineImpl::RoomEngineImpl(Storage *storage, Engine *engine)
    : RoomEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{
}

RoomEngineImpl::~RoomEngineImpl() = default;

qint64 RoomEngineImpl::nextRoomId()
{
    return m_storage->roomDao()->nextRoomId();
}

void RoomEngineImpl::createRoom(const Room &room, const QList<UserToRoomRelation> &userToRoomRelations)
{
    EngineOperationScope::run(m_storage, [&] { doCreateRoom(room, userToRoomRelations); });
}

void RoomEngineImpl::createPrivateRoom(qint64 userId1, qint64 userId2)
{
    EngineOperationScope::run(m_storage, [&] { doCreatePrivateRoom(userId1, userId2); });
}

void RoomEngineImpl::updateRoom(const Room &room)
{
    EngineOperationScope::run(m_storage, [&] { doUpdateRoom(room); });
}

void RoomEngineImpl::deleteRoom(qint64 roomId)
{
    EngineOperationScope::run(m_storage, [&] { doDeleteRoom(roomId); });
}

void RoomEngineImpl::clearChatHistory(qint64 roomId, const TimeRange &timeRange)
{
    EngineOperationScope::run(m_storage, [&] { doClearChatHistory(roomId, timeRange); });
}

void RoomEngineImpl::doCreateRoom(const Room &room, const QList<UserToRoomRelation> &userToRoomRelations)
{
    if (room.isNull()) {
        engineCritical() << "Wrong room argument:" << room.toString();
        EngineRefusalWatch::hear(QStringLiteral("Wrong room argument."));
        return;
    }
    if (userToRoomRelations.isEmpty()) {
        engineCritical() << "Wrong userToRoomRelations argument: is empty";
        EngineRefusalWatch::hear(QStringLiteral("A room needs at least one member."));
        return;
    }
    RoomDao *roomDao = m_storage->roomDao();
    if (!roomDao->findRoomByRoomId(room.roomId()).isNull()) {
        engineCritical() << "Room already exists with roomId=" << room.roomId();
        EngineRefusalWatch::hear(QStringLiteral("Room already exists with roomId=%1.").arg(room.roomId()));
        return;
    }
    UserDao *userDao = m_storage->userDao();
    // Stops at the first bad membership. For example, memberships for users 1 and 2 where user 2
    // is unknown are refused at user 2, and nothing is written even though user 1 passed. For each
    // membership the user check comes before the room id check.
    for (const UserToRoomRelation &relation : userToRoomRelations) {
        if (userDao->findUserByUserId(relation.userId()).isNull()) {
            engineWarning() << "Wrong UserToRoomRelation: user not found by userId:" << relation.userId();
            EngineRefusalWatch::hear(EngineError::userNotFound(relation.userId()));
            return;
        }
        if (relation.roomId() != room.roomId()) {
            engineCritical() << "Wrong UserToRoomRelation: userToRoomRelation.roomId() != room.roomId()";
            EngineRefusalWatch::hear(QStringLiteral("A membership of another room was given for roomId=%1.")
                                         .arg(room.roomId()));
            return;
        }
    }
    // The room row is written before its memberships, which carry its room id.
    roomDao->insertOrReplaceRoom(room);
    UserToRoomRelationDao *relationDao = m_storage->userToRoomRelationDao();
    for (const UserToRoomRelation &relation : userToRoomRelations) {
        relationDao->insertOrReplaceUserToRoomRelation(relation);
    }
    emit engineEvent(RoomCreatedEngineEvent(room.roomId()));
}

void RoomEngineImpl::doCreatePrivateRoom(qint64 userId1, qint64 userId2)
{
    // Two memberships of one user would make a room that no lookup of a
    // private room ever finds again.
    if (userId1 == userId2) {
        engineWarning() << "Private room needs two users, userId=" << userId1;
        EngineRefusalWatch::hear(QStringLiteral("A private room needs two different users, userId=%1.").arg(userId1));
        return;
    }
    // The first user is checked by createRoom with the memberships.
    if (m_storage->userDao()->findUserByUserId(userId2).isNull()) {
        engineWarning() << QStringLiteral("User not found by user-id=") + QString::number(userId2);
        EngineRefusalWatch::hear(EngineError::userNotFound(userId2));
        return;
    }
    // Own operations are called virtually, as through the interface.
    RoomEngine *roomEngine = this;
    // The call is refused when the two users already share a private room, so this method creates
    // at most one private room per pair.
    if (!roomEngine->findPrivateRoom(userId1, userId2).isNull()) {
        engineWarning() << "Private room already exists";
        EngineRefusalWatch::hear(QStringLiteral("Private room already exists."));
        return;
    }
    // Both time arguments of the room get the same moment, in milliseconds since the epoch.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The new id ties the room to both memberships built below.
    const qint64 roomId = roomEngine->nextRoomId();
    const Room room(roomId, RoomType::Private, QString(), RoomProperties(), now, now);
    const QList<UserToRoomRelation> relations{
        UserToRoomRelation(userId1, roomId, UserToRoomRelationProperties()),
        UserToRoomRelation(userId2, roomId, UserToRoomRelationProperties()),
    };
    // The nested createRoom runs its own scope and its own checks, including whether userId1
    // exists, and emits the created event itself.
    roomEngine->createRoom(room, relations);
}

void RoomEngineImpl::doUpdateRoom(const Room &room)
{
    RoomDao *roomDao = m_storage->roomDao();
    // Only an existing room can be updated. The stored row is replaced whole by the given room, so
    // the caller must supply every field.
    if (roomDao->findRoomByRoomId(room.roomId()).isNull()) {
        engineRequestRefusal(EngineError::roomNotFound(room.roomId()));
        return;
    }
    roomDao->insertOrReplaceRoom(room);
    emit engineEvent(RoomUpdatedEngineEvent(room.roomId()));
}

void RoomEngineImpl::doDeleteRoom(qint64 roomId)
{
    RoomDao *roomDao = m_storage->roomDao();
    const Room room = roomDao->findRoomByRoomId(roomId);
    if (room.isNull()) {
        engineRequestRefusal(EngineError::roomNotFound(roomId));
        return;
    }
    engineDebug() << "Start deleting the room:" << room.toString();
    // Both taken before anything goes.
    const FlatSet<qint64> usersToNotify =
        m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByRoomId(roomId).userIds();
    AttachmentDao *attachmentDao = m_storage->attachmentDao();
    const FlatSet<qint64> deletedAttachmentIds = attachmentDao->attachmentIdToLastModifiedMap(roomId).entityIds();

    // Order of deletion: the tasks go first while the attachment ids are still at hand, then the
    // attachments, the messages and the memberships, and the room row last.
    deleteAttachmentTasks(deletedAttachmentIds);
    attachmentDao->deleteAttachmentsByRoomId(roomId);
    // Messages are deleted through the DAO rather than the text message engine, so no per-message
    // deletion event is sent; the room's deleted event stands for all of them.
    m_storage->textMessageDao()->deleteTextMessagesByRoomId(roomId);
    m_engine->userToRoomRelationEngine()->deleteUserToRoomRelationsByRoomId(roomId);
    roomDao->deleteRoomByRoomId(roomId);

    // The room is read again after the delete as a check. A room still present ends the call with
    // a refusal and no event.
    if (!roomDao->findRoomByRoomId(roomId).isNull()) {
        engineCritical() << "Cannot delete room:" << room.toString();
        EngineRefusalWatch::hear(QStringLiteral("Cannot delete room with roomId=%1.").arg(roomId));
        return;
    }
    engineDebug() << "Room deleted successfully:" << room.toString();
    // usersToNotify was read while the memberships still existed, so it names the room's former
    // members.
    emit engineEvent(RoomDeletedEngineEvent(roomId, deletedAttachmentIds, usersToNotify));
}

void RoomEngineImpl::doClearChatHistory(qint64 roomId, const TimeRange &timeRange)
{
    const Room room = m_storage->roomDao()->findRoomByRoomId(roomId);
    if (room.isNull()) {
        engineRequestRefusal(EngineError::roomNotFound(roomId));
        return;
    }
    engineDebug() << "Start clearing chat history in:" << room.toString();
    TextMessageDao *textMessageDao = m_storage->textMessageDao();
    // The DAO gives an id range for the top-level messages created within timeRange. The chart
    // below is filtered by whether each top-level id falls inside that range, so a discussion
    // message goes with its top-level message whatever its own time.
    const EntityIdRange idRange =
        textMessageDao->topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(roomId, timeRange);
    const DiscussionChart chart = m_engine->textMessageEngine()->discussionChartByRoomId(roomId);

    // A discussion goes before the message it discusses.
    QList<qint64> textMessageIds;
    // Example: top-level message 10 in range, with children 11 and 12, adds 11 and 12 and then 10.
    // A top-level message outside the range keeps its whole discussion.
    for (const qint64 topLevelTextMessageId : chart.topLevelTextMessageIds().values()) {
        if (!idRange.contains(topLevelTextMessageId)) {
            continue;
        }
        textMessageIds.append(chart.childTextMessageIds(topLevelTextMessageId).values());
        textMessageIds.append(topLevelTextMessageId);
    }
    // If nothing is in range, nothing is deleted and no event is sent.
    if (textMessageIds.isEmpty()) {
        return;
    }

    AttachmentDao *attachmentDao = m_storage->attachmentDao();
    QList<qint64> attachmentIds;
    for (const qint64 textMessageId : std::as_const(textMessageIds)) {
        attachmentIds.append(attachmentDao->selectAttachmentsByTextMessageId(textMessageId).attachmentIds().values());
    }
    // The per-message lists are merged into one FlatSet of attachment ids for the task deletion
    // and the event.
    const FlatSet<qint64> deletedAttachmentIds(std::move(attachmentIds));

    deleteAttachmentTasks(deletedAttachmentIds);
    // For each message its attachments go first, then the message itself, in the order built
    // above.
    for (const qint64 textMessageId : std::as_const(textMessageIds)) {
        attachmentDao->deleteAttachmentsByTextMessageId(textMessageId);
        textMessageDao->deleteTextMessageByTextMessageId(textMessageId);
    }
    // Read after the deletes. Memberships are not touched here, so this gives the room's current
    // members.
    const FlatSet<qint64> usersToNotify =
        m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByRoomId(roomId).userIds();
    emit engineEvent(ChatHistoryClearedEngineEvent(roomId, deletedAttachmentIds, usersToNotify));
}

void RoomEngineImpl::deleteAttachmentTasks(const FlatSet<qint64> &attachmentIds)
{
    m_engine->attachmentUploadTaskEngine()->deleteTasksByAttachmentIds(attachmentIds);
    m_engine->attachmentDownloadTaskEngine()->deleteTasksByAttachmentIds(attachmentIds);
}

Room RoomEngineImpl::findRoomByRoomId(qint64 roomId)
{
    return m_storage->roomDao()->findRoomByRoomId(roomId);
}

// Compares every membership of the first user with every membership of the second, so the cost
// grows with the product of their counts. The first shared room of type Private is returned. A
// shared room of another type is skipped.
Room RoomEngineImpl::findPrivateRoom(qint64 userId1, qint64 userId2)
{
    // A private room listing one user twice is never looked for; the same id given twice gives a
    // null room at once.
    if (userId1 == userId2) {
        return Room();
    }
    UserToRoomRelationDao *relationDao = m_storage->userToRoomRelationDao();
    const UserToRoomRelationSet relations1 = relationDao->selectUserToRoomRelationsByUserId(userId1);
    const UserToRoomRelationSet relations2 = relationDao->selectUserToRoomRelationsByUserId(userId2);
    RoomDao *roomDao = m_storage->roomDao();
    for (const UserToRoomRelation &relation1 : relations1) {
        for (const UserToRoomRelation &relation2 : relations2) {
            if (relation1.roomId() != relation2.roomId()) {
                continue;
            }
            const Room room = roomDao->findRoomByRoomId(relation1.roomId());
            // A membership whose room row is missing ends the search with a null room instead of
            // trying the remaining pairs.
            if (room.isNull()) {
                engineCritical() << "Foreign key violation. Must never happen.";
                return Room();
            }
            if (room.roomType() == RoomType::Private) {
                return room;
            }
        }
    }
    return Room();
}

RoomSet RoomEngineImpl::selectRoomsByRoomIds(const FlatSet<qint64> &roomIds)
{
    // Loads every room and narrows the result in memory through roomsByRoomIds.
    return m_storage->roomDao()->selectAllRooms().roomsByRoomIds(roomIds);
}

RoomSet RoomEngineImpl::selectRoomsByUserId(qint64 userId)
{
    // The user's rooms are found through the user's memberships, then picked out of all rooms.
    const FlatSet<qint64> roomIds =
        m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByUserId(userId).roomIds();
    return m_storage->roomDao()->selectAllRooms().roomsByRoomIds(roomIds);
}

RoomSet RoomEngineImpl::selectRoomsByUserIdAndRoomType(qint64 userId, const RoomType &roomType)
{
    RoomSet rooms;
    // Filters the user's rooms by type in memory; roomIdsByUserIdAndRoomType below does the same
    // but keeps only the ids.
    for (const Room &room : selectRoomsByUserId(userId)) {
        if (room.roomType() == roomType) {
            rooms.insert(room);
        }
    }
    return rooms;
}

FlatSet<qint64> RoomEngineImpl::roomIdsByUserIdAndRoomType(qint64 userId, const RoomType &roomType)
{
    FlatSet<qint64> roomIds;
    for (const Room &room : selectRoomsByUserId(userId)) {
        if (room.roomType() == roomType) {
            roomIds.insert(room.roomId());
        }
    }
    return roomIds;
}

RoomSet RoomEngineImpl::selectAllRooms()
{
    return m_storage->roomDao()->selectAllRooms();
}

bool RoomEngineImpl::isUserInRoom(qint64 userId, qint64 roomId)
{
    // Goes through the user's rooms, so only a room picked from the stored rooms can match.
    for (const Room &room : selectRoomsByUserId(userId)) {
        if (room.roomId() == roomId) {
            return true;
        }
    }
    return false;
}

} // namespace engine_impl
