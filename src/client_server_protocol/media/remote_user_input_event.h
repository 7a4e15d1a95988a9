#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_REMOTE_USER_INPUT_EVENT_FIELDS(F) \
    F(roomId, Int64WithNull<-1>)                                 \
    F(masterUserId, Int64WithNull<-1>)                           \
    F(slaveUserId, Int64WithNull<-1>)                            \
    F(eventData, BytesShownAsSizeInBrackets)

namespace client_server_protocol {

// Input of a controlling user (the master) for the screen of the publisher
// (the slave) in a room; relayed unchanged to the slave's sessions whose grant
// names the master. The master id is the client's claim: whoever relays the
// event checks it against the sender.
//
// Arguments: Int64 room id, Int64 master user id, Int64 slave user id,
// ByteArray input (coded by the clients; the server never reads it).
class RemoteUserInputEvent : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(RemoteUserInputEvent, Event,
                                          CLIENT_SERVER_PROTOCOL_REMOTE_USER_INPUT_EVENT_FIELDS)
};

} // namespace client_server_protocol
