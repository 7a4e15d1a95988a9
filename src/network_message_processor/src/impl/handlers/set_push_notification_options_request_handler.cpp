/*
 * Passes the push notification options from the request directly to the server property engine,
 * which stores them, and answers without error.
 */
#include "network_message_processor/src/impl/handlers/set_push_notification_options_request_handler.h"

#include "engine/src/engine.h"
#include "engine/src/server_property_engine.h"
#include "kestro_server_core/src/kestro_server.h"
#include "persistent_data_entities/src/server_options/push_notification_options.h"

namespace network_message_processor_impl {

client_server_protocol::Response *SetPushNotificationOptionsRequestHandler::handle()
{
    // Nothing is checked here; whatever options the request carries are what the engine receives.
    server()->engine()->serverPropertyEngine()->setPushNotificationOptions(m_request.pushNotificationOptions());
    return new client_server_protocol::SetPushNotificationOptionsResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
