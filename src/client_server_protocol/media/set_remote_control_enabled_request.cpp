/*
 * Instantiates the IsNull-label Request definition for SetRemoteControlEnabledRequest over its
 * room id and bracketed user-id set.
 */
#include "client_server_protocol/media/set_remote_control_enabled_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetRemoteControlEnabledRequest, RequestWithIsNullLabel,
                                      CLIENT_SERVER_PROTOCOL_SET_REMOTE_CONTROL_ENABLED_REQUEST_FIELDS)

} // namespace client_server_protocol
