#pragma once

#include "client_server_protocol/src/user_intercom_summaries_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// The intercom summaries of the users who share rooms with the requester, in ascending order of user id.
class UserIntercomSummariesRequestHandler : public TypedRequestHandler<client_server_protocol::UserIntercomSummariesRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
