#pragma once

#include "engine/user_to_room_relation_engine.h"

class Engine;
class EngineEvent;
class Storage;

namespace engine_impl {

// The memberships over the storage. Rule violations are logged and refused
// without a write or an event; a StorageException passes to the caller, and
// the writes of the failed operation are rolled back.
class UserToRoomRelationEngineImpl : public UserToRoomRelationEngine
{
    Q_OBJECT

public:
    // storage: not owned, must outlive the engine. engine: the facade, also
    // the Qt parent.
    UserToRoomRelationEngineImpl(Storage *storage, Engine *engine);
    ~UserToRoomRelationEngineImpl() override;

    // Refused when the membership exists, or when its user or room does not.
    void createUserToRoomRelation(const UserToRoomRelation &userToRoomRelation) override;
    // One operation: all memberships or, on a storage failure, none.
    FlatSet<qint64> createAutoAddUserToRoomRelations(qint64 userId) override;
    // Replaces the whole membership; announced also when nothing changes.
    void updateUserToRoomRelation(const UserToRoomRelation &userToRoomRelation) override;
    // Every event of the call names the users who shared a room with the user
    // before the first deletion.
    void deleteUserToRoomRelationsByUserId(qint64 userId) override;
    // Every event of the call names all former members of the room.
    void deleteUserToRoomRelationsByRoomId(qint64 roomId) override;
    // The event names the users who shared a room with the user before.
    void deleteUserToRoomRelation(qint64 userId, qint64 roomId) override;
    FlatSet<qint64> roomIdsByUserId(qint64 userId) override;
    FlatSet<qint64> userIdsByRoomId(qint64 roomId) override;
    FlatSet<qint64> userIdsByMutualRooms(qint64 userId) override;
    UserToRoomRelation findUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    UserToRoomRelationSet selectUserToRoomRelationsByRoomIds(const FlatSet<qint64> &roomIds) override;
    UserToRoomRelationSet selectUserToRoomRelationsByUserId(qint64 userId) override;
    UserToRoomRelationSet selectUserToRoomRelationsByRoomId(qint64 roomId) override;
    FlatSet<qint64> moderatorUserIdsByRoomId(qint64 roomId) override;
    UserToRoomRelationSet selectAllUserToRoomRelations() override;

signals:
    void engineEvent(const EngineEvent &event);

private:
    void doCreateUserToRoomRelation(const UserToRoomRelation &userToRoomRelation);
    FlatSet<qint64> doCreateAutoAddUserToRoomRelations(qint64 userId);
    void doUpdateUserToRoomRelation(const UserToRoomRelation &userToRoomRelation);
    void doDeleteUserToRoomRelationsByUserId(qint64 userId);
    void doDeleteUserToRoomRelationsByRoomId(qint64 roomId);
    void doDeleteUserToRoomRelation(qint64 userId, qint64 roomId);

    Storage *m_storage;
    Engine *m_engine;
};

} // namespace engine_impl
