/*
 * Converts a ping request between its object form and the positional argument list, and renders it
 * for logs. fromArgs reads by index and falls back to the null request on any bad argument, while
 * toArgs always writes all three values, so a request read without a round trip is written back
 * with 0 in that place.
 */
#include "client_server_protocol/src/ping_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

PingRequest::PingRequest()
    : Request(NetworkMessageType::PingRequest)
    , m_clientTimestampUtcInMillis(0)
    , m_previousRoundTripTimeInMillis(0)
{
}

PingRequest::PingRequest(qint32 requestId, qint64 clientTimestampUtcInMillis, qint16 previousRoundTripTimeInMillis)
    : Request(NetworkMessageType::PingRequest, requestId)
    , m_clientTimestampUtcInMillis(clientTimestampUtcInMillis)
    , m_previousRoundTripTimeInMillis(previousRoundTripTimeInMillis)
{
}

PingRequest PingRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 clientTimestamp = 0;
    qint16 previousRoundTrip = 0;
    // The third argument is checked only when present. For example, [5, 1700] reads as id 5,
    // timestamp 1700, round trip 0, but [5, 1700, "x"] fails the Int16 read and the whole request
    // becomes the null one.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &clientTimestamp)
        || (args.count() >= 3 && !args.getInt16(2, &previousRoundTrip))) {
        qCritical() << "Wrong args:" << args.toString();
        return PingRequest();
    }
    return PingRequest(requestId, clientTimestamp, previousRoundTrip);
}

ArgList PingRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_clientTimestampUtcInMillis);
    // Always appended, so the written list has three elements and reads back through the optional
    // branch with the same value.
    args.appendInt16(m_previousRoundTripTimeInMillis);
    return args;
}

QString PingRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    // The fields are added to the builder that the base gives, after whatever it already holds.
    builder.add(QStringLiteral("m_clientTimestampUtcInMillis"), QString::number(m_clientTimestampUtcInMillis));
    builder.add(QStringLiteral("m_previousRoundTripTimeInMillis"), QString::number(m_previousRoundTripTimeInMillis));
    return builder.toString();
}

} // namespace client_server_protocol
