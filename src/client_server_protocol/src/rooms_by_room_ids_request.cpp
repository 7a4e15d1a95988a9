/*
 * Flattens a request for rooms by id into a request id followed by the id set, and reads it back.
 * Both writing and reading of the set go through IdSetArgs, so the set's wire form is decided in
 * one place for both directions.
 */
#include "client_server_protocol/src/rooms_by_room_ids_request.h"

#include "client_server_protocol/src/impl/id_set_args.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

RoomsByRoomIdsRequest::RoomsByRoomIdsRequest()
    : Request(NetworkMessageType::RoomsByRoomIdsRequest)
{
}

RoomsByRoomIdsRequest::RoomsByRoomIdsRequest(qint32 requestId, const FlatSet<qint64> &roomIds)
    : Request(NetworkMessageType::RoomsByRoomIdsRequest, requestId)
    , m_roomIds(roomIds)
{
}

RoomsByRoomIdsRequest RoomsByRoomIdsRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const FlatSet<qint64> roomIds = client_server_protocol_impl::IdSetArgs::read(&reader);
    // One check covers both reads. A failure in either, including a malformed id list, discards
    // the values read and returns the null request with no ids.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return RoomsByRoomIdsRequest();
    }
    return RoomsByRoomIdsRequest(requestId, roomIds);
}

ArgList RoomsByRoomIdsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    client_server_protocol_impl::IdSetArgs::append(&args, m_roomIds);
    return args;
}

QString RoomsByRoomIdsRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.addInt64List(QStringLiteral("m_roomIds"), m_roomIds.values());
    return builder.toString();
}

} // namespace client_server_protocol
