/*
 * Instantiates the shared Request definition for KeyFrameForScreenSharingRequiredRequest over room
 * id and publisher id, both typed Int64WithNull<-1>.
 */
#include "client_server_protocol/media/key_frame_for_screen_sharing_required_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(KeyFrameForScreenSharingRequiredRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_KEY_FRAME_FOR_SCREEN_SHARING_REQUIRED_REQUEST_FIELDS)

} // namespace client_server_protocol
