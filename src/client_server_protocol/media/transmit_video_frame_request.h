#pragma once

#include <QtCore/QString>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/impl/video_frame_serializer.h"
#include "persistent_data_entities/media/kestro_video_frame.h"

#define CLIENT_SERVER_PROTOCOL_TRANSMIT_VIDEO_FRAME_REQUEST_FIELDS(F)                                             \
    F(videoFrame, SerializedShownByToString<KestroVideoFrame, client_server_protocol_impl::VideoFrameSerializer>)

namespace client_server_protocol {

// One coded camera picture from a client. Answered by
// TransmitVideoFrameResponse; the watching sessions get VideoFrameEvent.
// Never compressed.
//
// Arguments: Int32 request id, ByteArray frame in the video frame byte form
// (empty for the null frame).
class TransmitVideoFrameRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(TransmitVideoFrameRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_TRANSMIT_VIDEO_FRAME_REQUEST_FIELDS)
};

} // namespace client_server_protocol
