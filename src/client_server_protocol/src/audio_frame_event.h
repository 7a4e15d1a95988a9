#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// An audio frame relayed to a listener, inside a UDP datagram only. Never
// compressed.
//
// Arguments: Int64 sender user id, Int32 audio channel id (the number of the
// sender's UDP connection), ByteArray frame (the command's bytes unchanged).
class AudioFrameEvent : public NetworkMessage
{
public:
    // The null event: sender 0, channel 0, empty frame.
    AudioFrameEvent();
    AudioFrameEvent(qint64 senderUserId, qint32 audioChannelId, const QByteArray &serializedAudioFrame);

    qint64 senderUserId() const { return m_senderUserId; }
    qint32 audioChannelId() const { return m_audioChannelId; }
    const QByteArray &serializedAudioFrame() const { return m_serializedAudioFrame; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null event. Further arguments are ignored.
    static AudioFrameEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The frame's byte count, never its bytes.
    QString toString() const override;

private:
    qint64 m_senderUserId;
    qint32 m_audioChannelId;
    QByteArray m_serializedAudioFrame;
};

} // namespace client_server_protocol
