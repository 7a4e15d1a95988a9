/*
 * Converts the ping-times request, which carries a request id and a per-session count, between its
 * object form and the argument list. fromArgs and toArgs use the same two-Int32 layout, so a
 * written request reads back with the same values.
 */
#include "client_server_protocol/src/ping_times_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

PingTimesRequest::PingTimesRequest()
    : Request(NetworkMessageType::PingTimesRequest)
    , m_maxPingTimesCount(0)
{
}

PingTimesRequest::PingTimesRequest(qint32 requestId, qint32 maxPingTimesCount)
    : Request(NetworkMessageType::PingTimesRequest, requestId)
    , m_maxPingTimesCount(maxPingTimesCount)
{
}

PingTimesRequest PingTimesRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint32 maxPingTimesCount = 0;
    // Both indices are required. The count gets no range check here: [3, -1] gives a request with
    // count -1.
    if (!args.getInt32(0, &requestId) || !args.getInt32(1, &maxPingTimesCount)) {
        qCritical() << "Wrong args:" << args.toString();
        return PingTimesRequest();
    }
    return PingTimesRequest(requestId, maxPingTimesCount);
}

ArgList PingTimesRequest::toArgs() const
{
    ArgList args;
    // The order must match the indices that fromArgs reads.
    args.appendInt32(requestId());
    args.appendInt32(m_maxPingTimesCount);
    return args;
}

QString PingTimesRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_maxPingTimesCount"), QString::number(m_maxPingTimesCount));
    return builder.toString();
}

} // namespace client_server_protocol
