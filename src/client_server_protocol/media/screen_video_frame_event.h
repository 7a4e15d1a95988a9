#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SCREEN_VIDEO_FRAME_EVENT_FIELDS(F) \
    F(roomId, Int64WithNull<-1>)                                  \
    F(screenPublisherUserId, Int64WithNull<-1>)                   \
    F(screenVideoFrameData, BytesShownAsLength)

namespace client_server_protocol {

// A screen frame of the user sharing their screen with a room, sent to the
// room's members. Never compressed.
//
// Arguments: Int64 room id, Int64 publisher user id, ByteArray frame as
// received.
class ScreenVideoFrameEvent : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(ScreenVideoFrameEvent, Event,
                                          CLIENT_SERVER_PROTOCOL_SCREEN_VIDEO_FRAME_EVENT_FIELDS)
};

} // namespace client_server_protocol
