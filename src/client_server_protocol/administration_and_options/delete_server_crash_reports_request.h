#pragma once

#include "client_server_protocol/core/fieldless_request.h"
#include "client_server_protocol/core/fieldless_response.h"

namespace client_server_protocol {

// An administrator removes all of the server's crash reports. Answered by
// DeleteServerCrashReportsResponse, also when refused.
class DeleteServerCrashReportsRequest
    : public FieldlessRequest<DeleteServerCrashReportsRequest, NetworkMessageType::DeleteServerCrashReportsRequest>
{
public:
    using FieldlessRequest::FieldlessRequest;
};

class DeleteServerCrashReportsResponse
    : public FieldlessResponse<DeleteServerCrashReportsResponse, NetworkMessageType::DeleteServerCrashReportsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
