#pragma once

#include "client_server_protocol/core/fieldless_request.h"

namespace client_server_protocol {

// An administrator asks for the stored SmtpServerOptions (the mail server through which the server sends mail).
// Answered by SmtpServerOptionsResponse.
class SmtpServerOptionsRequest
    : public FieldlessRequest<SmtpServerOptionsRequest, NetworkMessageType::SmtpServerOptionsRequest>
{
public:
    using FieldlessRequest::FieldlessRequest;
};

} // namespace client_server_protocol
