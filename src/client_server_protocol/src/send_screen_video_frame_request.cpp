/*
 * Builds, reads and writes the message that carries one screen frame to a room. fromArgs turns an
 * argument list into the request and toArgs writes it back in the same order: request id, room id,
 * frame bytes. toString gives a log text that shows only the frame's size.
 */
#include "client_server_protocol/src/send_screen_video_frame_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SendScreenVideoFrameRequest::SendScreenVideoFrameRequest()
    : Request(NetworkMessageType::SendScreenVideoFrameRequest)
    , m_roomId(-1)
{
}

SendScreenVideoFrameRequest::SendScreenVideoFrameRequest(qint32 requestId, qint64 roomId,
                                                         const QByteArray &screenVideoFrameData)
    : Request(NetworkMessageType::SendScreenVideoFrameRequest, requestId)
    , m_roomId(roomId)
    , m_screenVideoFrameData(screenVideoFrameData)
{
}

SendScreenVideoFrameRequest SendScreenVideoFrameRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    QByteArray screenVideoFrameData;
    // The reads short-circuit, so the first failure stops the rest. For example, an Int32 at index
    // 1 fails getInt64, and the frame at index 2 is never read.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId) || !args.getByteArray(2, &screenVideoFrameData)) {
        qCritical() << "Wrong args:" << args.toString();
        return SendScreenVideoFrameRequest();
    }
    return SendScreenVideoFrameRequest(requestId, roomId, screenVideoFrameData);
}

ArgList SendScreenVideoFrameRequest::toArgs() const
{
    // requestIdArgs() starts the list with the request id, so the room id lands at index 1 and the
    // frame at index 2, where fromArgs looks for them.
    ArgList args = requestIdArgs();
    args.appendInt64(m_roomId);
    args.appendByteArray(m_screenVideoFrameData);
    return args;
}

QString SendScreenVideoFrameRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    // Only the frame's length is logged, which keeps frame bytes out of log lines.
    builder.add(QStringLiteral("m_screenVideoFrameData.length()"), QString::number(m_screenVideoFrameData.length()));
    return builder.toString();
}

} // namespace client_server_protocol
