/*
 * Converts between numbers and RoomType through a table built from the member macro; an unknown
 * number logs at critical level and falls back to Private.
 */
#include "persistent_data_entities/room/room_type.h"

namespace {
constexpr qtaux::ClosedSetTable kRoomTypeMembers{{KESTRO_ROOM_TYPE_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

RoomType RoomType::fromInt(int value)
{
    return RoomType(static_cast<Value>(kRoomTypeMembers.fromInt(value, Private, "Unexpected value:", QTAUX_LOG_SITE)));
}

QString RoomType::name() const
{
    return kRoomTypeMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}
