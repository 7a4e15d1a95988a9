#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// One encoded audio frame from a client, inside a UDP datagram of its session
// only; relayed unchanged as AudioFrameEvent. Never compressed.
//
// Argument: ByteArray frame, in the clients' own form.
class TransmitAudioFrameCommand : public NetworkMessage
{
public:
    // The null command: empty frame.
    TransmitAudioFrameCommand();
    explicit TransmitAudioFrameCommand(const QByteArray &serializedAudioFrame);

    const QByteArray &serializedAudioFrame() const { return m_serializedAudioFrame; }

    // By index; a missing or mistyped frame logs "Wrong args:" at critical
    // level and gives the null command. Further arguments are ignored.
    static TransmitAudioFrameCommand fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The frame's byte count, never its bytes.
    QString toString() const override;

private:
    QByteArray m_serializedAudioFrame;
};

} // namespace client_server_protocol
