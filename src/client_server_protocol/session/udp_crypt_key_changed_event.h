#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_UDP_CRYPT_KEY_CHANGED_EVENT_FIELDS(F) \
    F(udpCryptKey, SecretBytesShownAsSize)

namespace client_server_protocol {

// The session's current UDP key (32 bytes), with which the client and the
// server encrypt the session's UDP datagrams. Sent after a login and at every
// renewal of the key.
//
// Argument: ByteArray key.
class UdpCryptKeyChangedEvent : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(UdpCryptKeyChangedEvent, Event,
                                          CLIENT_SERVER_PROTOCOL_UDP_CRYPT_KEY_CHANGED_EVENT_FIELDS)
};

} // namespace client_server_protocol
