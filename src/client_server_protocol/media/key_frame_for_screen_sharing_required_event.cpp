/*
 * Instantiates the IsNull-label Event definition for KeyFrameForScreenSharingRequiredEvent over
 * its single room-id field, typed Int64WithNull<-1>.
 */
#include "client_server_protocol/media/key_frame_for_screen_sharing_required_event.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(KeyFrameForScreenSharingRequiredEvent, EventWithIsNullLabel,
                                      CLIENT_SERVER_PROTOCOL_KEY_FRAME_FOR_SCREEN_SHARING_REQUIRED_EVENT_FIELDS)

} // namespace client_server_protocol
