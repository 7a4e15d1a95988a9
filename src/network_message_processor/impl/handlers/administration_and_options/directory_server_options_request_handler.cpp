#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/administration_and_options/directory_server_options_response.h"
#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/server_options/directory_server_options.h"

namespace network_message_processor_impl {

// Answers the stored directory options (the defaults when none are stored)
// with the administrator password blanked: it never leaves the server.
client_server_protocol::Response *DirectoryServerOptionsRequestHandler::handle()
{
    const DirectoryServerOptions stored = server()->engine()->serverPropertyEngine()->directoryServerOptions();
    const DirectoryServerOptions withoutPassword(
        stored.isDirectoryServerEnabled(), stored.hostPort(), stored.isSslEnabled(), stored.adminDn(), QString(),
        stored.baseDnForUserAuth(), stored.attrNameForUserAuth(), stored.isUserSyncEnabled(),
        stored.userSyncIntervalInMillis(), stored.fieldMapping());
    return new client_server_protocol::DirectoryServerOptionsResponse(m_request.requestId(), {}, withoutPassword);
}

} // namespace network_message_processor_impl
