/*
 * Writes TransmitVideoFrameResponse by hand. Its wire form is the request id alone, read by index
 * in fromArgs and written back by toArgs, so no error ever travels.
 */
#include "client_server_protocol/media/transmit_video_frame_response.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

TransmitVideoFrameResponse::TransmitVideoFrameResponse()
    : Response(NetworkMessageType::TransmitVideoFrameResponse)
{
}

// A read response always gets the default ResponseError here, because the wire form has no place
// for an error.
TransmitVideoFrameResponse::TransmitVideoFrameResponse(qint32 requestId)
    : Response(NetworkMessageType::TransmitVideoFrameResponse, requestId, ResponseError())
{
}

TransmitVideoFrameResponse TransmitVideoFrameResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    if (!args.getInt32(0, &requestId)) {
        qCritical() << "Wrong args:" << args.toString();
        return TransmitVideoFrameResponse();
    }
    return TransmitVideoFrameResponse(requestId);
}

ArgList TransmitVideoFrameResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

QString TransmitVideoFrameResponse::toString() const
{
    // Shows only the base message fields, because this response has nothing of its own.
    return debugStringBuilder().toString();
}

} // namespace client_server_protocol
