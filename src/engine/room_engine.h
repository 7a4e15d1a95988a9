#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QList>
#include <QtCore/QObject>

class Room;
class RoomSet;
class RoomType;
class TimeRange;
class UserToRoomRelation;

// Public and private rooms: creation with their first memberships, change,
// deletion with everything that hangs on a room, clearing of chat history,
// and the room lookups. Reached through Engine::roomEngine; its changes reach
// listeners through Engine::engineEvent. Main thread only.
class RoomEngine : public QObject
{
public:
    explicit RoomEngine(QObject *parent);
    ~RoomEngine() override;

    // The next id of the room id counter.
    virtual qint64 nextRoomId() = 0;
    // Stores a new room and its memberships; RoomCreatedEngineEvent.
    virtual void createRoom(const Room &room, const QList<UserToRoomRelation> &userToRoomRelations) = 0;
    // A private room of the two users, through createRoom.
    virtual void createPrivateRoom(qint64 userId1, qint64 userId2) = 0;
    // Replaces a stored room; RoomUpdatedEngineEvent.
    virtual void updateRoom(const Room &room) = 0;
    // Deletes the room with its attachments, tasks, text messages and
    // memberships; RoomDeletedEngineEvent.
    virtual void deleteRoom(qint64 roomId) = 0;
    // Deletes the room's top-level text messages created in the time range,
    // with their discussions and attachments; ChatHistoryClearedEngineEvent.
    virtual void clearChatHistory(qint64 roomId, const TimeRange &timeRange) = 0;
    // The null room when absent.
    virtual Room findRoomByRoomId(qint64 roomId) = 0;
    // The private room shared by the two users, or the null room.
    virtual Room findPrivateRoom(qint64 userId1, qint64 userId2) = 0;
    // Ids without a room are skipped.
    virtual RoomSet selectRoomsByRoomIds(const FlatSet<qint64> &roomIds) = 0;
    virtual RoomSet selectRoomsByUserId(qint64 userId) = 0;
    virtual RoomSet selectRoomsByUserIdAndRoomType(qint64 userId, const RoomType &roomType) = 0;
    virtual FlatSet<qint64> roomIdsByUserIdAndRoomType(qint64 userId, const RoomType &roomType) = 0;
    virtual RoomSet selectAllRooms() = 0;
    // A membership whose room is missing does not count.
    virtual bool isUserInRoom(qint64 userId, qint64 roomId) = 0;
};
