/*
 * Reads the push-notification options from the server property engine and returns them in the
 * response with an empty error.
 */
#include "network_message_processor/src/impl/request_handler_declarations.h"

#include "client_server_protocol/src/push_notification_options_response.h"
#include "engine/src/engine.h"
#include "engine/src/server_property_engine.h"
#include "kestro_server_core/src/kestro_server.h"
#include "persistent_data_entities/src/server_options/push_notification_options.h"

namespace network_message_processor_impl {

// Answers the stored push-notification options (the defaults when none were
// stored).
client_server_protocol::Response *PushNotificationOptionsRequestHandler::handle()
{
    // The options go out exactly as the engine returns them; unlike the TLS options handler, no
    // field is blanked before sending.
    return new client_server_protocol::PushNotificationOptionsResponse(
        m_request.requestId(), {}, server()->engine()->serverPropertyEngine()->pushNotificationOptions());
}

} // namespace network_message_processor_impl
