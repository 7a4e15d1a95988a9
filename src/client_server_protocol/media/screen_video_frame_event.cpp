/*
 * Instantiates the shared Event definition for ScreenVideoFrameEvent over room id, publisher id
 * and frame bytes, shown by length.
 */
#include "client_server_protocol/media/screen_video_frame_event.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(ScreenVideoFrameEvent, Event,
                                      CLIENT_SERVER_PROTOCOL_SCREEN_VIDEO_FRAME_EVENT_FIELDS)

} // namespace client_server_protocol
