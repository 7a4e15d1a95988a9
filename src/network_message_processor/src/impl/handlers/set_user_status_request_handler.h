#pragma once

#include "client_server_protocol/src/set_user_status_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Stores the requested status as given (DeletionInProgress makes the engine
// delete the user soon after); which changes are allowed is the permission
// check's business.
class SetUserStatusRequestHandler : public TypedRequestHandler<client_server_protocol::SetUserStatusRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
