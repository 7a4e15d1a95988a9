/*
 * Converts the ping response between its object form and the argument list. Of the three
 * constructors, only the success one is used when reading; the error one sets the error in memory
 * with both timestamps 0. toArgs writes the request id and both timestamps and never an error, so
 * an error response sent this way arrives as a success with zero timestamps.
 */
#include "client_server_protocol/src/ping_response.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

PingResponse::PingResponse()
    : Response(NetworkMessageType::PingResponse)
    , m_clientTimestampUtcInMillis(0)
    , m_serverTimestampUtcInMillis(0)
{
}

PingResponse::PingResponse(qint32 requestId, qint64 clientTimestampUtcInMillis, qint64 serverTimestampUtcInMillis)
    : Response(NetworkMessageType::PingResponse, requestId, ResponseError())
    , m_clientTimestampUtcInMillis(clientTimestampUtcInMillis)
    , m_serverTimestampUtcInMillis(serverTimestampUtcInMillis)
{
}

PingResponse::PingResponse(qint32 requestId, const ResponseError &error)
    : Response(NetworkMessageType::PingResponse, requestId, error)
    , m_clientTimestampUtcInMillis(0)
    , m_serverTimestampUtcInMillis(0)
{
}

PingResponse PingResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 clientTimestamp = 0;
    qint64 serverTimestamp = 0;
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &clientTimestamp)
        || (args.count() >= 3 && !args.getInt64(2, &serverTimestamp))) {
        qCritical() << "Wrong args:" << args.toString();
        return PingResponse();
    }
    // Always the success constructor, so a response read here carries no error, whatever the
    // sender held.
    return PingResponse(requestId, clientTimestamp, serverTimestamp);
}

ArgList PingResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_clientTimestampUtcInMillis);
    // Always written, so a reader on the other side takes the optional branch.
    args.appendInt64(m_serverTimestampUtcInMillis);
    return args;
}

QString PingResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_clientTimestampUtcInMillis"), QString::number(m_clientTimestampUtcInMillis));
    builder.add(QStringLiteral("m_serverTimestampUtcInMillis"), QString::number(m_serverTimestampUtcInMillis));
    return builder.toString();
}

} // namespace client_server_protocol
