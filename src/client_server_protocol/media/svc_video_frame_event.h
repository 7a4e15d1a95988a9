#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/impl/svc_video_frame_serializer.h"
#include "persistent_data_entities/media/svc_video_frame.h"

#define CLIENT_SERVER_PROTOCOL_SVC_VIDEO_FRAME_EVENT_FIELDS(F)                                                       \
    F(svcVideoFrameEventId, Int64)                                                                                   \
    F(senderUserId, Int64)                                                                                           \
    F(svcVideoFrame, SerializedShownByToString<SvcVideoFrame, client_server_protocol_impl::SvcVideoFrameSerializer>)

namespace client_server_protocol {

// A user's scalable video frame, cut down to the layers that one watching
// session may have; confirmed by SvcVideoFrameEventConfirmationCommand. Never
// compressed.
//
// Arguments: Int64 event id (unique among one session's events), Int64 sender
// user id, ByteArray frame in the SVC frame byte form.
class SvcVideoFrameEvent : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SvcVideoFrameEvent, Event,
                                          CLIENT_SERVER_PROTOCOL_SVC_VIDEO_FRAME_EVENT_FIELDS)
};

} // namespace client_server_protocol
