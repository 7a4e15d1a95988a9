/*
 * Defines SetSmtpServerOptionsRequest from its field list: a single secret SmtpServerOptions
 * record following the request id.
 */
#include "client_server_protocol/administration_and_options/set_smtp_server_options_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetSmtpServerOptionsRequest, RequestWithoutNullInText,
                                      CLIENT_SERVER_PROTOCOL_SET_SMTP_SERVER_OPTIONS_REQUEST_FIELDS)

} // namespace client_server_protocol
