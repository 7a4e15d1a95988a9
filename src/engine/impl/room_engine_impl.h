#pragma once

#include "engine/room_engine.h"

class Engine;
class EngineEvent;
class Storage;

namespace engine_impl {

// The rooms over the storage. Rule violations are logged and refused without
// a write or an event; a StorageException passes to the caller, and the
// writes of the failed operation (with those of the engines it called) are
// rolled back.
class RoomEngineImpl : public RoomEngine
{
    Q_OBJECT

public:
    // storage: not owned, must outlive the engine. engine: the facade, also
    // the Qt parent.
    RoomEngineImpl(Storage *storage, Engine *engine);
    ~RoomEngineImpl() override;

    qint64 nextRoomId() override;
    // Every check runs before the first write. The memberships written here
    // are announced by the room's event alone.
    void createRoom(const Room &room, const QList<UserToRoomRelation> &userToRoomRelations) override;
    void createPrivateRoom(qint64 userId1, qint64 userId2) override;
    void updateRoom(const Room &room) override;
    void deleteRoom(qint64 roomId) override;
    void clearChatHistory(qint64 roomId, const TimeRange &timeRange) override;
    Room findRoomByRoomId(qint64 roomId) override;
    Room findPrivateRoom(qint64 userId1, qint64 userId2) override;
    RoomSet selectRoomsByRoomIds(const FlatSet<qint64> &roomIds) override;
    RoomSet selectRoomsByUserId(qint64 userId) override;
    RoomSet selectRoomsByUserIdAndRoomType(qint64 userId, const RoomType &roomType) override;
    FlatSet<qint64> roomIdsByUserIdAndRoomType(qint64 userId, const RoomType &roomType) override;
    RoomSet selectAllRooms() override;
    bool isUserInRoom(qint64 userId, qint64 roomId) override;

signals:
    void engineEvent(const EngineEvent &event);

private:
    void doCreateRoom(const Room &room, const QList<UserToRoomRelation> &userToRoomRelations);
    void doCreatePrivateRoom(qint64 userId1, qint64 userId2);
    void doUpdateRoom(const Room &room);
    void doDeleteRoom(qint64 roomId);
    void doClearChatHistory(qint64 roomId, const TimeRange &timeRange);
    // Deletes the upload and download tasks of the attachments through their
    // engines, which announce each task.
    void deleteAttachmentTasks(const FlatSet<qint64> &attachmentIds);

    Storage *m_storage;
    Engine *m_engine;
};

} // namespace engine_impl
