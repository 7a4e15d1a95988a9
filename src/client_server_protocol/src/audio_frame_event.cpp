/*
 * Relays one audio frame as sender, channel and frame bytes. This type derives from NetworkMessage
 * directly, not from Request or Response, so it has no request id. It also carries the null flag
 * itself: true in the default constructor and false in the full one.
 */
#include "client_server_protocol/src/audio_frame_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

AudioFrameEvent::AudioFrameEvent()
    : NetworkMessage(NetworkMessageType::AudioFrameEvent, true)
    , m_senderUserId(0)
    , m_audioChannelId(0)
{
}

// Passes false even when all the values are zero or empty, so an event read from valid arguments
// is never the null event.
AudioFrameEvent::AudioFrameEvent(qint64 senderUserId, qint32 audioChannelId, const QByteArray &serializedAudioFrame)
    : NetworkMessage(NetworkMessageType::AudioFrameEvent, false)
    , m_senderUserId(senderUserId)
    , m_audioChannelId(audioChannelId)
    , m_serializedAudioFrame(serializedAudioFrame)
{
}

AudioFrameEvent AudioFrameEvent::fromArgs(const ArgList &args)
{
    qint64 senderUserId = 0;
    qint32 audioChannelId = 0;
    QByteArray serializedAudioFrame;
    // Index 0 is Int64 and index 1 is Int32. These widths must match toArgs, or every frame fails
    // here.
    if (!args.getInt64(0, &senderUserId) || !args.getInt32(1, &audioChannelId)
        || !args.getByteArray(2, &serializedAudioFrame)) {
        qCritical() << "Wrong args:" << args.toString();
        return AudioFrameEvent();
    }
    return AudioFrameEvent(senderUserId, audioChannelId, serializedAudioFrame);
}

ArgList AudioFrameEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_senderUserId);
    args.appendInt32(m_audioChannelId);
    args.appendByteArray(m_serializedAudioFrame);
    return args;
}

QString AudioFrameEvent::toString() const
{
    // With no base debug helper to call, the text starts from the type's name and adds the null
    // flag here.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_senderUserId"), QString::number(m_senderUserId));
    builder.add(QStringLiteral("m_audioChannelId"), QString::number(m_audioChannelId));
    builder.add(QStringLiteral("m_serializedAudioFrame.size()"), QString::number(m_serializedAudioFrame.size()));
    return builder.toString();
}

} // namespace client_server_protocol
