#include "client_server_protocol/media/video_frame_event.h"

namespace client_server_protocol {

// Applies the shared message definition macro to VideoFrameEvent, as an Event, with its two
// fields.
CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(VideoFrameEvent, Event, CLIENT_SERVER_PROTOCOL_VIDEO_FRAME_EVENT_FIELDS)

} // namespace client_server_protocol
