/*
 * Defines SetServerSslOptionsRequest from its field list: the secret TLS options record, then the
 * private key password flag, after the request id.
 */
#include "client_server_protocol/administration_and_options/set_server_ssl_options_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetServerSslOptionsRequest, RequestWithoutNullInText,
                                      CLIENT_SERVER_PROTOCOL_SET_SERVER_SSL_OPTIONS_REQUEST_FIELDS)

} // namespace client_server_protocol
