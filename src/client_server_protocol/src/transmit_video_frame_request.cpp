/*
 * Converts TransmitVideoFrameRequest to and from a request id and a KestroVideoFrame turned into
 * bytes by VideoFrameSerializer. fromArgs decodes with the same serializer that toArgs encodes
 * with, and toString uses the frame's own text.
 */
#include "client_server_protocol/src/transmit_video_frame_request.h"

#include "client_server_protocol/src/impl/video_frame_serializer.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// The constructor without a request id gives the null request, and m_videoFrame stays
// default-constructed.
TransmitVideoFrameRequest::TransmitVideoFrameRequest()
    : Request(NetworkMessageType::TransmitVideoFrameRequest)
{
}

TransmitVideoFrameRequest::TransmitVideoFrameRequest(qint32 requestId, const KestroVideoFrame &videoFrame)
    : Request(NetworkMessageType::TransmitVideoFrameRequest, requestId)
    , m_videoFrame(videoFrame)
{
}

TransmitVideoFrameRequest TransmitVideoFrameRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QByteArray frameBytes;
    KestroVideoFrame frame;
    // The serializer runs only when both arguments read. Its false result is handled like a
    // missing argument, so a bad frame gives the null request.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &frameBytes)
        || !client_server_protocol_impl::VideoFrameSerializer::fromByteArray(frameBytes, &frame)) {
        qCritical() << "Wrong args:" << args.toString();
        return TransmitVideoFrameRequest();
    }
    return TransmitVideoFrameRequest(requestId, frame);
}

ArgList TransmitVideoFrameRequest::toArgs() const
{
    // requestIdArgs fills index 0, so the encoded frame lands at index 1, where fromArgs reads it.
    ArgList args = requestIdArgs();
    args.appendByteArray(client_server_protocol_impl::VideoFrameSerializer::toByteArray(m_videoFrame));
    return args;
}

QString TransmitVideoFrameRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_videoFrame.toString()"), m_videoFrame.toString());
    return builder.toString();
}

} // namespace client_server_protocol
