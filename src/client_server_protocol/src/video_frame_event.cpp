/*
 * Converts a video frame event between an ArgList and the object: an Int64 sender user id at index
 * 0 and the frame's bytes at index 1, decoded and encoded by VideoFrameSerializer. toString prints
 * the null flag, the sender and the frame's own text.
 */
#include "client_server_protocol/src/video_frame_event.h"

#include "client_server_protocol/src/impl/video_frame_serializer.h"
#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

VideoFrameEvent::VideoFrameEvent()
    : NetworkMessage(NetworkMessageType::VideoFrameEvent, true)
    , m_senderUserId(0)
{
}

// The null flag is false here, so a value-built event is non-null even with sender 0.
VideoFrameEvent::VideoFrameEvent(qint64 senderUserId, const KestroVideoFrame &videoFrame)
    : NetworkMessage(NetworkMessageType::VideoFrameEvent, false)
    , m_senderUserId(senderUserId)
    , m_videoFrame(videoFrame)
{
}

VideoFrameEvent VideoFrameEvent::fromArgs(const ArgList &args)
{
    qint64 senderUserId = 0;
    QByteArray frameBytes;
    KestroVideoFrame frame;
    // The frame is decoded only when both elements were read, and a decode failure alone also
    // gives the null event.
    if (!args.getInt64(0, &senderUserId) || !args.getByteArray(1, &frameBytes)
        || !client_server_protocol_impl::VideoFrameSerializer::fromByteArray(frameBytes, &frame)) {
        qCritical() << "Wrong args:" << args.toString();
        return VideoFrameEvent();
    }
    return VideoFrameEvent(senderUserId, frame);
}

ArgList VideoFrameEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_senderUserId);
    args.appendByteArray(client_server_protocol_impl::VideoFrameSerializer::toByteArray(m_videoFrame));
    return args;
}

QString VideoFrameEvent::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_senderUserId"), QString::number(m_senderUserId));
    builder.add(QStringLiteral("m_videoFrame.toString()"), m_videoFrame.toString());
    return builder.toString();
}

} // namespace client_server_protocol
