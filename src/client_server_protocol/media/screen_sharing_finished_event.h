#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SCREEN_SHARING_FINISHED_EVENT_FIELDS(F) \
    F(roomId, Int64)                                                   \
    F(screenPublisherUserId, Int64)

namespace client_server_protocol {

// A user stopped sharing their screen with a room: sent to the room's members.
//
// Arguments: Int64 room id, Int64 publisher user id.
class ScreenSharingFinishedEvent : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(ScreenSharingFinishedEvent, Event,
                                          CLIENT_SERVER_PROTOCOL_SCREEN_SHARING_FINISHED_EVENT_FIELDS)
};

} // namespace client_server_protocol
