#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_NOTIFY_SCREEN_SHARING_FINISHED_COMMAND_FIELDS(F) \
    F(roomId, Int64)

namespace client_server_protocol {

// The publisher ends its screen sharing in a room; the room's members get
// ScreenSharingFinishedEvent. Never answered.
//
// Argument: Int64 room id.
class NotifyScreenSharingFinishedCommand : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(NotifyScreenSharingFinishedCommand, Event,
                                          CLIENT_SERVER_PROTOCOL_NOTIFY_SCREEN_SHARING_FINISHED_COMMAND_FIELDS)
};

} // namespace client_server_protocol
