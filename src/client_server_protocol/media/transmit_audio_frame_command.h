#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_TRANSMIT_AUDIO_FRAME_COMMAND_FIELDS(F) \
    F(serializedAudioFrame, BytesShownAsSize)

namespace client_server_protocol {

// One encoded audio frame from a client, inside a UDP datagram of its session
// only; relayed unchanged as AudioFrameEvent. Never compressed.
//
// Argument: ByteArray frame, in the clients' own form.
class TransmitAudioFrameCommand : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(TransmitAudioFrameCommand, Event,
                                          CLIENT_SERVER_PROTOCOL_TRANSMIT_AUDIO_FRAME_COMMAND_FIELDS)
};

} // namespace client_server_protocol
