/*
 * Converts SvcVideoFrameEvent to and from three positional arguments, the third being the frame as
 * bytes from SvcVideoFrameSerializer. fromArgs reads both ids and the frame bytes, then decodes
 * the frame, before it builds the event. toArgs writes the same order with no request id in front.
 * toString lists every field with the null flag.
 */
#include "client_server_protocol/src/svc_video_frame_event.h"

#include "client_server_protocol/src/impl/svc_video_frame_serializer.h"
#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// Passing true marks this as the null event. The field constructor passes false even when every
// value it gets is zero.
SvcVideoFrameEvent::SvcVideoFrameEvent()
    : NetworkMessage(NetworkMessageType::SvcVideoFrameEvent, true)
    , m_svcVideoFrameEventId(0)
    , m_senderUserId(0)
{
}

SvcVideoFrameEvent::SvcVideoFrameEvent(qint64 svcVideoFrameEventId, qint64 senderUserId,
                                       const SvcVideoFrame &svcVideoFrame)
    : NetworkMessage(NetworkMessageType::SvcVideoFrameEvent, false)
    , m_svcVideoFrameEventId(svcVideoFrameEventId)
    , m_senderUserId(senderUserId)
    , m_svcVideoFrame(svcVideoFrame)
{
}

SvcVideoFrameEvent SvcVideoFrameEvent::fromArgs(const ArgList &args)
{
    qint64 svcVideoFrameEventId = 0;
    qint64 senderUserId = 0;
    QByteArray frameBytes;
    SvcVideoFrame frame;
    // Decoding is the last term of the chain, so it runs only after all three reads succeed. A
    // frame that fails to decode is handled the same way as a missing argument.
    if (!args.getInt64(0, &svcVideoFrameEventId) || !args.getInt64(1, &senderUserId)
        || !args.getByteArray(2, &frameBytes)
        || !client_server_protocol_impl::SvcVideoFrameSerializer::fromByteArray(frameBytes, &frame)) {
        qCritical() << "Wrong args:" << args.toString();
        return SvcVideoFrameEvent();
    }
    return SvcVideoFrameEvent(svcVideoFrameEventId, senderUserId, frame);
}

ArgList SvcVideoFrameEvent::toArgs() const
{
    // An event has no request id, so the list starts empty and index 0 is the event id, unlike the
    // requests built from requestIdArgs.
    ArgList args;
    args.appendInt64(m_svcVideoFrameEventId);
    args.appendInt64(m_senderUserId);
    args.appendByteArray(client_server_protocol_impl::SvcVideoFrameSerializer::toByteArray(m_svcVideoFrame));
    return args;
}

QString SvcVideoFrameEvent::toString() const
{
    // The builder starts from the type name instead of debugStringBuilder, so the null flag is
    // added here by hand.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_svcVideoFrameEventId"), QString::number(m_svcVideoFrameEventId));
    builder.add(QStringLiteral("m_senderUserId"), QString::number(m_senderUserId));
    builder.add(QStringLiteral("m_svcVideoFrame.toString()"), m_svcVideoFrame.toString());
    return builder.toString();
}

} // namespace client_server_protocol
