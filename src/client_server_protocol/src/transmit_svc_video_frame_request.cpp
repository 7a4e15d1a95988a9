/*
 * Converts TransmitSvcVideoFrameRequest to and from a request id and the frame bytes from
 * SvcVideoFrameSerializer. toArgs encodes with the same serializer that fromArgs decodes with, so
 * a frame goes out and comes back through one format. toString uses the frame's own text.
 */
#include "client_server_protocol/src/transmit_svc_video_frame_request.h"

#include "client_server_protocol/src/impl/svc_video_frame_serializer.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// The constructor without a request id gives the null request, and the frame member stays
// default-constructed.
TransmitSvcVideoFrameRequest::TransmitSvcVideoFrameRequest()
    : Request(NetworkMessageType::TransmitSvcVideoFrameRequest)
{
}

TransmitSvcVideoFrameRequest::TransmitSvcVideoFrameRequest(qint32 requestId, const SvcVideoFrame &svcVideoFrame)
    : Request(NetworkMessageType::TransmitSvcVideoFrameRequest, requestId)
    , m_svcVideoFrame(svcVideoFrame)
{
}

TransmitSvcVideoFrameRequest TransmitSvcVideoFrameRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QByteArray frameBytes;
    SvcVideoFrame frame;
    // Decoding runs only after both reads succeed. A false result from the serializer rejects the
    // whole request and logs the raw arguments.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &frameBytes)
        || !client_server_protocol_impl::SvcVideoFrameSerializer::fromByteArray(frameBytes, &frame)) {
        qCritical() << "Wrong args:" << args.toString();
        return TransmitSvcVideoFrameRequest();
    }
    return TransmitSvcVideoFrameRequest(requestId, frame);
}

ArgList TransmitSvcVideoFrameRequest::toArgs() const
{
    // requestIdArgs fills index 0, so the encoded frame lands at index 1.
    ArgList args = requestIdArgs();
    args.appendByteArray(client_server_protocol_impl::SvcVideoFrameSerializer::toByteArray(m_svcVideoFrame));
    return args;
}

QString TransmitSvcVideoFrameRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_svcVideoFrame.toString()"), m_svcVideoFrame.toString());
    return builder.toString();
}

} // namespace client_server_protocol
