/*
 * Instantiates the shared Event definition for ScreenSharingFinishedEvent over its room id and
 * publisher user id.
 */
#include "client_server_protocol/media/screen_sharing_finished_event.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(ScreenSharingFinishedEvent, Event,
                                      CLIENT_SERVER_PROTOCOL_SCREEN_SHARING_FINISHED_EVENT_FIELDS)

} // namespace client_server_protocol
