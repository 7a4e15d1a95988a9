/*
 * Serialises rooms by declaring Room's field table once and sending every method through
 * RecordFields: single rooms through its byte forms, sets through its list forms. The six fields
 * follow the order of Room's full constructor, which the table checks at compile time.
 */
#include "client_server_protocol/impl/room_serializer.h"

#include "client_server_protocol/impl/record_fields.h"

namespace client_server_protocol_impl {

namespace record_fields {

using RoomFields = RecordFields<Room, ReadErrors::Logged,
                                Field<&Room::roomId, Int64>,
                                Field<&Room::roomType, Enum8<RoomType>>,
                                Field<&Room::roomName, String>,
                                Field<&Room::properties, Properties<RoomProperties>>,
                                Field<&Room::createdUtcMillis, Int64>,
                                Field<&Room::lastModifiedUtcMillis, Int64>>;

} // namespace record_fields

using record_fields::RoomFields;

bool RoomSerializer::fromByteArray(const QByteArray &bytes, Room *room)
{
    return RoomFields::fromByteArray(bytes, room);
}

bool RoomSerializer::fromByteArray(const QByteArray &bytes, RoomSet *rooms)
{
    // Decoded into a local list so that *rooms is untouched on failure; RoomSet is built only from
    // a list that was fully read.
    QList<Room> list;
    if (!RoomFields::listFromByteArray(bytes, &list)) {
        return false;
    }
    *rooms = RoomSet(list);
    return true;
}

QByteArray RoomSerializer::toByteArray(const Room &room)
{
    return RoomFields::toByteArray(room);
}

QByteArray RoomSerializer::toByteArray(const RoomSet &rooms)
{
    return RoomFields::listToByteArray(rooms);
}

} // namespace client_server_protocol_impl
