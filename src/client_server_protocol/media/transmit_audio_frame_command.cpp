/*
 * Applies the shared message definition macro to TransmitAudioFrameCommand, as an Event, with its
 * single byte-array field.
 */
#include "client_server_protocol/media/transmit_audio_frame_command.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(TransmitAudioFrameCommand, Event,
                                      CLIENT_SERVER_PROTOCOL_TRANSMIT_AUDIO_FRAME_COMMAND_FIELDS)

} // namespace client_server_protocol
