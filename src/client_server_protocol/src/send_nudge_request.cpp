/*
 * Sends a nudge to a set of users in a room. toArgs begins with the base class's requestIdArgs()
 * and then adds the room id and the id set. fromArgs reads request id, room id and set in that
 * order, so requestIdArgs must yield the Int32 request id first.
 */
#include "client_server_protocol/src/send_nudge_request.h"

#include "client_server_protocol/src/impl/id_set_args.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SendNudgeRequest::SendNudgeRequest()
    : Request(NetworkMessageType::SendNudgeRequest)
    , m_roomId(0)
{
}

SendNudgeRequest::SendNudgeRequest(qint32 requestId, qint64 roomId, const FlatSet<qint64> &userIds)
    : Request(NetworkMessageType::SendNudgeRequest, requestId)
    , m_roomId(roomId)
    , m_userIds(userIds)
{
}

SendNudgeRequest SendNudgeRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint64 roomId = reader.readInt64();
    const FlatSet<qint64> userIds = client_server_protocol_impl::IdSetArgs::read(&reader);
    // A single error check covers all three reads, including a malformed user list. Any failure
    // returns the null request.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return SendNudgeRequest();
    }
    return SendNudgeRequest(requestId, roomId, userIds);
}

ArgList SendNudgeRequest::toArgs() const
{
    ArgList args = requestIdArgs();
    args.appendInt64(m_roomId);
    client_server_protocol_impl::IdSetArgs::append(&args, m_userIds);
    return args;
}

QString SendNudgeRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.addInt64List(QStringLiteral("m_userIds"), m_userIds.values());
    return builder.toString();
}

} // namespace client_server_protocol
