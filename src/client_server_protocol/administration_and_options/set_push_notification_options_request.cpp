/*
 * Defines SetPushNotificationOptionsRequest from its header field list, whose single field, the
 * options record, follows the request id in the arguments.
 */
#include "client_server_protocol/administration_and_options/set_push_notification_options_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetPushNotificationOptionsRequest, RequestWithoutNullInText,
                                      CLIENT_SERVER_PROTOCOL_SET_PUSH_NOTIFICATION_OPTIONS_REQUEST_FIELDS)

} // namespace client_server_protocol
