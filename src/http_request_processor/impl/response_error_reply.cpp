#include "http_request_processor/impl/response_error_reply.h"

#include "client_server_protocol/core/response_error.h"
#include "network_message_processor/request_handler.h"

namespace http_request_processor_impl {

JsonResponse responseErrorReply(const client_server_protocol::ResponseError &error)
{
    return isServerFaultResponseError(error) ? JsonResponse::internalServerError(error.errorText())
                                             : JsonResponse::badRequest(error.errorText());
}

bool isServerFaultResponseError(const client_server_protocol::ResponseError &error)
{
    // A storage failure reaches a client as the common refusal code with its
    // fixed text; it is still the server's fault.
    return error.errorCode() == client_server_protocol::ResponseErrorCode::ServerError
           || error.errorText() == RequestHandler::storageFailureText();
}

} // namespace http_request_processor_impl
