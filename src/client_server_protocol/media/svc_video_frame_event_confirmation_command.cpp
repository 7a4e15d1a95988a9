/*
 * Applies the shared message definition macro to SvcVideoFrameEventConfirmationCommand, as an
 * Event, with its two Int64 fields: event id and client time.
 */
#include "client_server_protocol/media/svc_video_frame_event_confirmation_command.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SvcVideoFrameEventConfirmationCommand, Event,
                                      CLIENT_SERVER_PROTOCOL_SVC_VIDEO_FRAME_EVENT_CONFIRMATION_COMMAND_FIELDS)

} // namespace client_server_protocol
