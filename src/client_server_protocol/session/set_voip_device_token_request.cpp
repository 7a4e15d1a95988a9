/*
 * Expands the shared message-definition macro for SetVoIPDeviceTokenRequest, with the Request kind
 * and its one-field list.
 */
#include "client_server_protocol/session/set_voip_device_token_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetVoIPDeviceTokenRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_SET_VOIP_DEVICE_TOKEN_REQUEST_FIELDS)

} // namespace client_server_protocol
