/*
 * Instantiates the shared definition, of the Event kind, for NotifyScreenSharingFinishedCommand
 * over its single room-id field.
 */
#include "client_server_protocol/media/notify_screen_sharing_finished_command.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(NotifyScreenSharingFinishedCommand, Event,
                                      CLIENT_SERVER_PROTOCOL_NOTIFY_SCREEN_SHARING_FINISHED_COMMAND_FIELDS)

} // namespace client_server_protocol
