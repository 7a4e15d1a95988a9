#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/impl/video_frame_serializer.h"
#include "persistent_data_entities/media/kestro_video_frame.h"

#define CLIENT_SERVER_PROTOCOL_VIDEO_FRAME_EVENT_FIELDS(F)                                                        \
    F(senderUserId, Int64)                                                                                        \
    F(videoFrame, SerializedShownByToString<KestroVideoFrame, client_server_protocol_impl::VideoFrameSerializer>)

namespace client_server_protocol {

// A user's coded camera picture, exactly as received, sent to each watching
// session. Never compressed.
//
// Arguments: Int64 sender user id, ByteArray frame in the video frame byte
// form.
class VideoFrameEvent : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(VideoFrameEvent, Event, CLIENT_SERVER_PROTOCOL_VIDEO_FRAME_EVENT_FIELDS)
};

} // namespace client_server_protocol
