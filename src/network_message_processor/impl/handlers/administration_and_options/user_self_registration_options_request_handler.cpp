/*
 * Serves the request for the self-registration options by reading them from the server property
 * engine and returning them in a new response.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/administration_and_options/user_self_registration_options_response.h"
#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/server_options/user_self_registration_options.h"

namespace network_message_processor_impl {

// Answers the stored self-registration options (the defaults when none were
// stored).
client_server_protocol::Response *UserSelfRegistrationOptionsRequestHandler::handle()
{
    // The empty braces give the response no error, so this request cannot fail here.
    return new client_server_protocol::UserSelfRegistrationOptionsResponse(
        m_request.requestId(), {}, server()->engine()->serverPropertyEngine()->userSelfRegistrationOptions());
}

} // namespace network_message_processor_impl
