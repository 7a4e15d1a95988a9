/*
 * Applies the shared message definition macro to SvcVideoFrameEvent, as an Event, with its three
 * header fields.
 */
#include "client_server_protocol/media/svc_video_frame_event.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SvcVideoFrameEvent, Event, CLIENT_SERVER_PROTOCOL_SVC_VIDEO_FRAME_EVENT_FIELDS)

} // namespace client_server_protocol
