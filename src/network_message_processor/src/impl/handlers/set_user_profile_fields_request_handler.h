#pragma once

#include "client_server_protocol/src/set_user_profile_fields_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Replaces the profile fields of a user: the first e-mail address becomes the
// only one; personal permissions and both flags keep their stored values.
class SetUserProfileFieldsRequestHandler : public TypedRequestHandler<client_server_protocol::SetUserProfileFieldsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
