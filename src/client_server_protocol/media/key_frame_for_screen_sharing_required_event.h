#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_KEY_FRAME_FOR_SCREEN_SHARING_REQUIRED_EVENT_FIELDS(F) \
    F(roomId, Int64WithNull<-1>)

namespace client_server_protocol {

// A viewer of the room's screen sharing needs a key frame: sent to every
// session of the publisher.
//
// Argument: Int64 room id.
class KeyFrameForScreenSharingRequiredEvent : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(KeyFrameForScreenSharingRequiredEvent, EventWithIsNullLabel,
                                          CLIENT_SERVER_PROTOCOL_KEY_FRAME_FOR_SCREEN_SHARING_REQUIRED_EVENT_FIELDS)
};

} // namespace client_server_protocol
