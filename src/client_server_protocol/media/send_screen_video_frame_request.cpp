/*
 * Instantiates the shared Request definition for SendScreenVideoFrameRequest over its room id and
 * the frame bytes, shown by length.
 */
#include "client_server_protocol/media/send_screen_video_frame_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SendScreenVideoFrameRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_SEND_SCREEN_VIDEO_FRAME_REQUEST_FIELDS)

} // namespace client_server_protocol
