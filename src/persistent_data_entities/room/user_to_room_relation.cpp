/*
 * Builds a membership from its ids and properties, clearing the null flag the default constructor
 * leaves set.
 */
#include "persistent_data_entities/room/user_to_room_relation.h"

UserToRoomRelation::UserToRoomRelation(qint64 userId, qint64 roomId, const UserToRoomRelationProperties &properties)
    : m_isNull(false)
    , m_userId(userId)
    , m_roomId(roomId)
    , m_properties(properties)
{
}
