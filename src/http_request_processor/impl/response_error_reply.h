#pragma once

#include "http_request_processor/impl/json_response.h"

namespace client_server_protocol {
class ResponseError;
} // namespace client_server_protocol

namespace http_request_processor_impl {

// The reply for a protocol response that carries an error, with the error's
// text: 500 when the server failed the request (its storage failed, or the
// error says the server is at fault), else 400, since the request was refused
// and nothing was changed. Not for responses without an error.
JsonResponse responseErrorReply(const client_server_protocol::ResponseError &error);
// Whether the error is the server's fault (a 500 above).
bool isServerFaultResponseError(const client_server_protocol::ResponseError &error);

} // namespace http_request_processor_impl
