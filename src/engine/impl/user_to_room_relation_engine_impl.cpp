/*
 * Keeps users' room memberships in storage and announces each change as an engine event. Each
 * public mutator wraps its do-method in EngineOperationScope::run over the storage. The do-methods
 * check through the DAOs that the pair, user or room exists before they write, so a refused call
 * writes nothing and emits nothing. Queries go straight to the UserToRoomRelationDao without that
 * wrapper. Deletions read the users to notify before they delete, and the auto-add path reuses the
 * single-create do-method inside its own scope.
 */
#include "engine/impl/user_to_room_relation_engine_impl.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/events/user_to_room_relation_created_engine_event.h"
#include "engine/events/user_to_room_relation_deleted_engine_event.h"
#include "engine/events/user_to_room_relation_updated_engine_event.h"
#include "engine/impl/engine_log.h"
#include "engine/impl/engine_operation_scope.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_interface/dao/room_dao.h"
#include "storage/storage_interface/dao/user_dao.h"
#include "storage/storage_interface/dao/user_to_room_relation_dao.h"
#include "storage/storage_interface/storage.h"

namespace engine_impl {

// m_engine is kept apart from the base's parent so that deletions can ask the facade's relation
// engine for mutual-room users.
UserToRoomRelationEngineImpl::UserToRoomRelationEngineImpl(Storage *storage, Engine *engine)
    : UserToRoomRelationEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{
}

UserToRoomRelationEngineImpl::~UserToRoomRelationEngineImpl() = default;

void UserToRoomRelationEngineImpl::createUserToRoomRelation(const UserToRoomRelation &userToRoomRelation)
{
    EngineOperationScope::run(m_storage, [&] { doCreateUserToRoomRelation(userToRoomRelation); });
}

FlatSet<qint64> UserToRoomRelationEngineImpl::createAutoAddUserToRoomRelations(qint64 userId)
{
    return EngineOperationScope::run(m_storage, [&] { return doCreateAutoAddUserToRoomRelations(userId); });
}

void UserToRoomRelationEngineImpl::updateUserToRoomRelation(const UserToRoomRelation &userToRoomRelation)
{
    EngineOperationScope::run(m_storage, [&] { doUpdateUserToRoomRelation(userToRoomRelation); });
}

void UserToRoomRelationEngineImpl::deleteUserToRoomRelationsByUserId(qint64 userId)
{
    EngineOperationScope::run(m_storage, [&] { doDeleteUserToRoomRelationsByUserId(userId); });
}

void UserToRoomRelationEngineImpl::deleteUserToRoomRelationsByRoomId(qint64 roomId)
{
    EngineOperationScope::run(m_storage, [&] { doDeleteUserToRoomRelationsByRoomId(roomId); });
}

void UserToRoomRelationEngineImpl::deleteUserToRoomRelation(qint64 userId, qint64 roomId)
{
    EngineOperationScope::run(m_storage, [&] { doDeleteUserToRoomRelation(userId, roomId); });
}

void UserToRoomRelationEngineImpl::doCreateUserToRoomRelation(const UserToRoomRelation &userToRoomRelation)
{
    const qint64 userId = userToRoomRelation.userId();
    const qint64 roomId = userToRoomRelation.roomId();
    UserToRoomRelationDao *dao = m_storage->userToRoomRelationDao();
    // The duplicate check comes first and goes through EngineRefusalWatch::hear, unlike the
    // not-found refusals below. Without it, the insertOrReplace call would replace the stored
    // membership and announce it as created.
    if (!dao->findUserToRoomRelationByUserIdAndRoomId(userId, roomId).isNull()) {
        engineWarning() << "UserToRoomRelation already exists";
        EngineRefusalWatch::hear(EngineError::userToRoomRelationAlreadyExists(userId, roomId));
        return;
    }
    // The foreign keys would refuse these with an exception; a caller's bad
    // ids are a refused rule, not a storage failure.
    if (m_storage->userDao()->findUserByUserId(userId).isNull()) {
        engineRequestRefusal(EngineError::userNotFound(userId));
        return;
    }
    if (m_storage->roomDao()->findRoomByRoomId(roomId).isNull()) {
        engineRequestRefusal(EngineError::roomNotFound(roomId));
        return;
    }
    // Reached only when the pair is new and both user and room are stored; one Created event then
    // names the pair.
    dao->insertOrReplaceUserToRoomRelation(userToRoomRelation);
    emit engineEvent(UserToRoomRelationCreatedEngineEvent(userId, roomId));
}

FlatSet<qint64> UserToRoomRelationEngineImpl::doCreateAutoAddUserToRoomRelations(qint64 userId)
{
    FlatSet<qint64> joinedRoomIds;
    // An unknown user is refused with an empty set before any room is read.
    if (m_storage->userDao()->findUserByUserId(userId).isNull()) {
        engineRefusal(EngineError::userNotFound(userId));
        return joinedRoomIds;
    }
    UserToRoomRelationDao *dao = m_storage->userToRoomRelationDao();
    // Example: rooms 1 and 3 auto-add new users, room 2 does not, and the user is already in room
    // 3; only room 1 gets a membership with default properties, and the result is {1}. Joined
    // rooms are skipped here, so the create path never reaches its duplicate refusal for them.
    for (const Room &room : m_storage->roomDao()->selectAllRooms()) {
        if (!room.properties().autoAddNewUsersToThisRoom()
            || !dao->findUserToRoomRelationByUserIdAndRoomId(userId, room.roomId()).isNull()) {
            continue;
        }
        // Calls the do-method rather than the public one, so every insertion and its Created event
        // happen inside this call's single EngineOperationScope::run.
        doCreateUserToRoomRelation(UserToRoomRelation(userId, room.roomId(), UserToRoomRelationProperties()));
        joinedRoomIds.insert(room.roomId());
    }
    return joinedRoomIds;
}

void UserToRoomRelationEngineImpl::doUpdateUserToRoomRelation(const UserToRoomRelation &userToRoomRelation)
{
    const qint64 userId = userToRoomRelation.userId();
    const qint64 roomId = userToRoomRelation.roomId();
    UserToRoomRelationDao *dao = m_storage->userToRoomRelationDao();
    // An update needs a stored pair; without this check the insertOrReplace call below would
    // create a missing membership.
    if (dao->findUserToRoomRelationByUserIdAndRoomId(userId, roomId).isNull()) {
        engineRequestRefusal(EngineError::userToRoomRelationNotFound(userId, roomId));
        return;
    }
    // The whole relation, properties included, replaces the stored one.
    dao->insertOrReplaceUserToRoomRelation(userToRoomRelation);
    emit engineEvent(UserToRoomRelationUpdatedEngineEvent(userId, roomId));
}

void UserToRoomRelationEngineImpl::doDeleteUserToRoomRelationsByUserId(qint64 userId)
{
    // Read before any deletion, so the set still holds users who shared only the rooms being left;
    // every event of the loop carries this same set. It is asked of the facade's relation engine,
    // not of the DAO.
    const FlatSet<qint64> usersToNotify = m_engine->userToRoomRelationEngine()->userIdsByMutualRooms(userId);
    UserToRoomRelationDao *dao = m_storage->userToRoomRelationDao();
    // The relations are selected into a local set first, so the loop walks a fixed list while rows
    // are deleted; a user with no memberships gets no events.
    const UserToRoomRelationSet relations = dao->selectUserToRoomRelationsByUserId(userId);
    for (const UserToRoomRelation &relation : relations) {
        dao->deleteUserToRoomRelationByUserIdAndRoomId(userId, relation.roomId());
        emit engineEvent(UserToRoomRelationDeletedEngineEvent(userId, relation.roomId(), usersToNotify));
    }
}

void UserToRoomRelationEngineImpl::doDeleteUserToRoomRelationsByRoomId(qint64 roomId)
{
    UserToRoomRelationDao *dao = m_storage->userToRoomRelationDao();
    const UserToRoomRelationSet relations = dao->selectUserToRoomRelationsByRoomId(roomId);
    // The member ids, including those being removed, are taken before the loop. Example: members
    // 4, 7 and 9 give three Deleted events, each naming {4, 7, 9}.
    const FlatSet<qint64> usersToNotify = relations.userIds();
    for (const UserToRoomRelation &relation : relations) {
        dao->deleteUserToRoomRelationByUserIdAndRoomId(relation.userId(), roomId);
        emit engineEvent(UserToRoomRelationDeletedEngineEvent(relation.userId(), roomId, usersToNotify));
    }
}

void UserToRoomRelationEngineImpl::doDeleteUserToRoomRelation(qint64 userId, qint64 roomId)
{
    UserToRoomRelationDao *dao = m_storage->userToRoomRelationDao();
    // Existence is checked before the mutual-room read, so a refused call does no further
    // look-ups.
    if (dao->findUserToRoomRelationByUserIdAndRoomId(userId, roomId).isNull()) {
        engineRequestRefusal(EngineError::userToRoomRelationNotFound(userId, roomId));
        return;
    }
    // Taken before the deletion, so that the other members of the room hear
    // that the user left.
    const FlatSet<qint64> usersToNotify = m_engine->userToRoomRelationEngine()->userIdsByMutualRooms(userId);
    // One pair is deleted, and one Deleted event follows.
    dao->deleteUserToRoomRelationByUserIdAndRoomId(userId, roomId);
    emit engineEvent(UserToRoomRelationDeletedEngineEvent(userId, roomId, usersToNotify));
}

FlatSet<qint64> UserToRoomRelationEngineImpl::roomIdsByUserId(qint64 userId)
{
    // The selected relations are reduced to their room ids.
    return m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByUserId(userId).roomIds();
}

FlatSet<qint64> UserToRoomRelationEngineImpl::userIdsByRoomId(qint64 roomId)
{
    // The selected relations are reduced to their user ids.
    return m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByRoomId(roomId).userIds();
}

FlatSet<qint64> UserToRoomRelationEngineImpl::userIdsByMutualRooms(qint64 userId)
{
    // Handled wholly by the DAO's query; the deletion methods reach it through the facade.
    return m_storage->userToRoomRelationDao()->userIdsByMutualRooms(userId);
}

UserToRoomRelation UserToRoomRelationEngineImpl::findUserToRoomRelationByUserIdAndRoomId(qint64 userId,
                                                                                         qint64 roomId)
{
    return m_storage->userToRoomRelationDao()->findUserToRoomRelationByUserIdAndRoomId(userId, roomId);
}

UserToRoomRelationSet UserToRoomRelationEngineImpl::selectUserToRoomRelationsByRoomIds(const FlatSet<qint64> &roomIds)
{
    return m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByRoomIds(roomIds);
}

UserToRoomRelationSet UserToRoomRelationEngineImpl::selectUserToRoomRelationsByUserId(qint64 userId)
{
    return m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByUserId(userId);
}

UserToRoomRelationSet UserToRoomRelationEngineImpl::selectUserToRoomRelationsByRoomId(qint64 roomId)
{
    return m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByRoomId(roomId);
}

FlatSet<qint64> UserToRoomRelationEngineImpl::moderatorUserIdsByRoomId(qint64 roomId)
{
    // Collects the members of the room whose properties mark them as moderators; a room without
    // members or moderators gives an empty set.
    FlatSet<qint64> moderatorUserIds;
    // Reads through this class's own selectUserToRoomRelationsByRoomId, which goes to the DAO.
    for (const UserToRoomRelation &relation : selectUserToRoomRelationsByRoomId(roomId)) {
        if (relation.properties().isModerator()) {
            moderatorUserIds.insert(relation.userId());
        }
    }
    return moderatorUserIds;
}

UserToRoomRelationSet UserToRoomRelationEngineImpl::selectAllUserToRoomRelations()
{
    return m_storage->userToRoomRelationDao()->selectAllUserToRoomRelations();
}

} // namespace engine_impl
