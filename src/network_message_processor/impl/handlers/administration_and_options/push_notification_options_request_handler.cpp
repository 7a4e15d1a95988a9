/*
 * Serves the administration request for the push-notification options by reading them from the
 * server property engine and returning them in a new response.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/administration_and_options/push_notification_options_response.h"
#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/server_options/push_notification_options.h"

namespace network_message_processor_impl {

// Answers the stored push-notification options (the defaults when none were
// stored).
client_server_protocol::Response *PushNotificationOptionsRequestHandler::handle()
{
    // The empty braces give the response no error, so this request never fails here.
    return new client_server_protocol::PushNotificationOptionsResponse(
        m_request.requestId(), {}, server()->engine()->serverPropertyEngine()->pushNotificationOptions());
}

} // namespace network_message_processor_impl
