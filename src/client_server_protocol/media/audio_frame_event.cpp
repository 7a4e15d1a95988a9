/*
 * Instantiates the shared message definition for AudioFrameEvent over its sender id, channel id
 * and frame-bytes fields.
 */
#include "client_server_protocol/media/audio_frame_event.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(AudioFrameEvent, Event, CLIENT_SERVER_PROTOCOL_AUDIO_FRAME_EVENT_FIELDS)

} // namespace client_server_protocol
