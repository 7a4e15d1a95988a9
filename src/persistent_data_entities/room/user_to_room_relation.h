#pragma once

#include "persistent_data_entities/room/user_to_room_relation_properties.h"

// A user's membership of a room, keyed by the pair (user id, room id). The
// null relation (default constructor) stands for a membership that was not
// found. Printed only as part of a set.
class UserToRoomRelation
{
public:
    UserToRoomRelation() = default;
    UserToRoomRelation(qint64 userId, qint64 roomId, const UserToRoomRelationProperties &properties);

    bool isNull() const { return m_isNull; }
    qint64 userId() const { return m_userId; }
    qint64 roomId() const { return m_roomId; }
    const UserToRoomRelationProperties &properties() const { return m_properties; }

private:
    bool m_isNull = true;
    qint64 m_userId = 0;
    qint64 m_roomId = 0;
    UserToRoomRelationProperties m_properties;
};
