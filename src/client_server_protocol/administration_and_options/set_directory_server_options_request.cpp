/*
 * Defines SetDirectoryServerOptionsRequest from its header field list: after the request id the
 * arguments follow that order, the secret record and then the password flag.
 */
#include "client_server_protocol/administration_and_options/set_directory_server_options_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetDirectoryServerOptionsRequest, RequestWithoutNullInText,
                                      CLIENT_SERVER_PROTOCOL_SET_DIRECTORY_SERVER_OPTIONS_REQUEST_FIELDS)

} // namespace client_server_protocol
