#pragma once

#include <QtCore/QString>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/impl/svc_video_frame_serializer.h"
#include "persistent_data_entities/media/svc_video_frame.h"

#define CLIENT_SERVER_PROTOCOL_TRANSMIT_SVC_VIDEO_FRAME_REQUEST_FIELDS(F)                                            \
    F(svcVideoFrame, SerializedShownByToString<SvcVideoFrame, client_server_protocol_impl::SvcVideoFrameSerializer>)

namespace client_server_protocol {

// One frame of a client's scalable camera video. Answered by
// TransmitSvcVideoFrameResponse; the watching sessions get SvcVideoFrameEvent.
// Never compressed.
//
// Arguments: Int32 request id, ByteArray frame in the SVC frame byte form
// (empty for the null frame).
class TransmitSvcVideoFrameRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(TransmitSvcVideoFrameRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_TRANSMIT_SVC_VIDEO_FRAME_REQUEST_FIELDS)
};

} // namespace client_server_protocol
