/*
 * Logs out with a bare LogoutRequest that carries only a fresh request id; everything else is left
 * to the base handler.
 */
#include "http_request_processor/impl/handlers/post_logout_json_request_handler.h"

#include "client_server_protocol/session/logout_request.h"

namespace http_request_processor_impl {

client_server_protocol::Request *PostLogoutJsonRequestHandler::createRequest()
{
    return new client_server_protocol::LogoutRequest(client_server_protocol::Request::nextRequestId());
}

} // namespace http_request_processor_impl
