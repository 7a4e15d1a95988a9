#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_AUDIO_FRAME_EVENT_FIELDS(F) \
    F(senderUserId, Int64)                                 \
    F(audioChannelId, Int32)                               \
    F(serializedAudioFrame, BytesShownAsSize)

namespace client_server_protocol {

// An audio frame relayed to a listener, inside a UDP datagram only. Never
// compressed.
//
// Arguments: Int64 sender user id, Int32 audio channel id (the number of the
// sender's UDP connection), ByteArray frame (the command's bytes unchanged).
class AudioFrameEvent : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(AudioFrameEvent, Event, CLIENT_SERVER_PROTOCOL_AUDIO_FRAME_EVENT_FIELDS)
};

} // namespace client_server_protocol
