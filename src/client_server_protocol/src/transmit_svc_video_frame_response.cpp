/*
 * Converts TransmitSvcVideoFrameResponse to and from a request id and the server's UTC time in
 * milliseconds. Unlike responses built on requestIdAndErrorArgs, it writes no error argument, so
 * the time sits at index 1.
 */
#include "client_server_protocol/src/transmit_svc_video_frame_response.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

TransmitSvcVideoFrameResponse::TransmitSvcVideoFrameResponse()
    : Response(NetworkMessageType::TransmitSvcVideoFrameResponse)
    , m_serverUtcTimestampInMillis(0)
{
}

// The error is always a default ResponseError, since no argument on the wire could carry another.
TransmitSvcVideoFrameResponse::TransmitSvcVideoFrameResponse(qint32 requestId, qint64 serverUtcTimestampInMillis)
    : Response(NetworkMessageType::TransmitSvcVideoFrameResponse, requestId, ResponseError())
    , m_serverUtcTimestampInMillis(serverUtcTimestampInMillis)
{
}

TransmitSvcVideoFrameResponse TransmitSvcVideoFrameResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 serverUtcTimestampInMillis = 0;
    // Both reads must succeed. The time is taken without a range check.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &serverUtcTimestampInMillis)) {
        qCritical() << "Wrong args:" << args.toString();
        return TransmitSvcVideoFrameResponse();
    }
    return TransmitSvcVideoFrameResponse(requestId, serverUtcTimestampInMillis);
}

ArgList TransmitSvcVideoFrameResponse::toArgs() const
{
    // The list is built by hand instead of through requestIdAndErrorArgs, which leaves the error
    // bytes out. That keeps it in line with fromArgs, which reads the time at index 1.
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_serverUtcTimestampInMillis);
    return args;
}

QString TransmitSvcVideoFrameResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_serverUtcTimestampInMillis"), QString::number(m_serverUtcTimestampInMillis));
    return builder.toString();
}

} // namespace client_server_protocol
