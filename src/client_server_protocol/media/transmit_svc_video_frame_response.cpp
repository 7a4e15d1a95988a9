/*
 * Applies the shared message definition macro to TransmitSvcVideoFrameResponse, as a Response,
 * with its one Int64 field, the server time.
 */
#include "client_server_protocol/media/transmit_svc_video_frame_response.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(TransmitSvcVideoFrameResponse, Response,
                                      CLIENT_SERVER_PROTOCOL_TRANSMIT_SVC_VIDEO_FRAME_RESPONSE_FIELDS)

} // namespace client_server_protocol
