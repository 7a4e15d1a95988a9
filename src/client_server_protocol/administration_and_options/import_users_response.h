#pragma once

#include "client_server_protocol/core/fieldless_response.h"

namespace client_server_protocol {

// The answer to ImportUsersRequest. The import answers with NoError; problems
// with single users are only logged.
class ImportUsersResponse : public FieldlessResponse<ImportUsersResponse, NetworkMessageType::ImportUsersResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
