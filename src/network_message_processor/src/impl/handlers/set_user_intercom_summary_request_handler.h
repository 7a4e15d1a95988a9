#pragma once

#include "client_server_protocol/src/set_user_intercom_summary_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Sets the session's intercom rooms, keeping only those the user may use; rooms refused are dropped without an error.
class SetUserIntercomSummaryRequestHandler : public TypedRequestHandler<client_server_protocol::SetUserIntercomSummaryRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
