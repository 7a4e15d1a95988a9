#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/user/user_self_registration_requirements_response.h"
#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/server_options/user_self_registration_options.h"

namespace network_message_processor_impl {

// Tells a client before login whether it may register and whether it must
// verify an e-mail address for that.
client_server_protocol::Response *UserSelfRegistrationRequirementsRequestHandler::handle()
{
    const UserSelfRegistrationOptions options =
        server()->engine()->serverPropertyEngine()->userSelfRegistrationOptions();
    return new client_server_protocol::UserSelfRegistrationRequirementsResponse(
        m_request.requestId(), options.isUserSelfRegistrationEnabled(), options.isEmailVerificationRequired());
}

} // namespace network_message_processor_impl
