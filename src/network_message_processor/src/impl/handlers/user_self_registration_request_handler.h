#pragma once

#include "client_server_protocol/src/user_self_registration_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Creates an Active, non-administrator user from a client before login, when
// self-registration is enabled. Refused in this order: registration disabled,
// a name the rules refuse or a user holds, a password of 0 or more than 128
// characters, and, when verification is required, a code that does not match
// the pending one of the name and address (the user then gets that address).
// A user that cannot be stored, or a new id that a user holds already,
// answers CannotCreateUserInDatabase. No session is made; the client logs in
// afterwards.
class UserSelfRegistrationRequestHandler
    : public TypedRequestHandler<client_server_protocol::UserSelfRegistrationRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
