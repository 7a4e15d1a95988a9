/*
 * Turns Room records and RoomSets into ArgList bytes and back. A room is six fields: id, type,
 * name, nested properties and two UTC millisecond timestamps. Sets pass through record_list_codec,
 * one call of the single-room functions per element. A null room and an empty byte array stand for
 * each other.
 */
#include "client_server_protocol/src/impl/room_serializer.h"

#include "client_server_protocol/src/impl/record_list_codec.h"

#include "qtaux/qtaux_core/src/serialization/arg_list.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol_impl {

bool RoomSerializer::fromByteArray(const QByteArray &bytes, Room *room)
{
    // Empty bytes decode to the null room and count as success, which mirrors toByteArray's empty
    // output for a null room.
    if (bytes.isEmpty()) {
        *room = Room();
        return true;
    }
    ArgReader reader(bytes);
    const qint64 roomId = reader.readInt64();
    const qint8 roomType = reader.readInt8();
    const QString roomName = reader.readString();
    const QByteArray properties = reader.readByteArray();
    const qint64 createdUtcMillis = reader.readInt64();
    const qint64 lastModifiedUtcMillis = reader.readInt64();
    // On any failed read the error is logged, false is returned and *room is not assigned.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    *room = Room(roomId, RoomType::fromInt(roomType), roomName, RoomProperties::fromByteArray(properties),
                 createdUtcMillis, lastModifiedUtcMillis);
    return true;
}

bool RoomSerializer::fromByteArray(const QByteArray &bytes, RoomSet *rooms)
{
    QList<Room> list;
    if (!record_list_codec::fromByteArray(
                bytes, &list, [](const QByteArray &recordBytes, Room *record) { return fromByteArray(recordBytes, record); })) {
        return false;
    }
    *rooms = RoomSet(list);
    return true;
}

QByteArray RoomSerializer::toByteArray(const Room &room)
{
    // A null room has no fields, so its encoding is the empty array that fromByteArray maps back
    // to null.
    if (room.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt64(room.roomId());
    // The type is narrowed to a signed 8-bit value, matching the readInt8 on the decoding side.
    args.appendInt8(static_cast<qint8>(room.roomType().toInt()));
    args.appendString(room.roomName());
    args.appendByteArray(room.properties().toByteArray());
    args.appendInt64(room.createdUtcMillis());
    args.appendInt64(room.lastModifiedUtcMillis());
    return args.toByteArray();
}

QByteArray RoomSerializer::toByteArray(const RoomSet &rooms)
{
    return record_list_codec::toByteArray(rooms, [](const Room &room) { return toByteArray(room); });
}

} // namespace client_server_protocol_impl
