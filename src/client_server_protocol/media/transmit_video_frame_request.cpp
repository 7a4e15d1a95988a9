/*
 * Applies the shared message definition macro to TransmitVideoFrameRequest, as a Request, with its
 * one frame field.
 */
#include "client_server_protocol/media/transmit_video_frame_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(TransmitVideoFrameRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_TRANSMIT_VIDEO_FRAME_REQUEST_FIELDS)

} // namespace client_server_protocol
