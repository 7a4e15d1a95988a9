/*
 * Declares the logout request and its reply. Neither adds anything to its fieldless template, and
 * each is bound to its own message type.
 */
#pragma once

#include "client_server_protocol/core/fieldless_request.h"
#include "client_server_protocol/core/fieldless_response.h"

namespace client_server_protocol {

// Ends the requesting connection's user session.
class LogoutRequest : public FieldlessRequest<LogoutRequest, NetworkMessageType::LogoutRequest>
{
public:
    using FieldlessRequest::FieldlessRequest;
};

class LogoutResponse : public FieldlessResponse<LogoutResponse, NetworkMessageType::LogoutResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
