#include "network_message_processor/impl/request_handler_declarations.h"

#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/server_options/directory_server_options.h"

namespace network_message_processor_impl {

// Stores the directory options as sent, except the administrator password:
// the stored one is kept unless the request asks to replace it (an empty one
// then clears it). Options equal to the stored ones write nothing and start
// no synchronisation run; changed ones start one and end directory logins in
// progress. A record that could not be read is refused.
client_server_protocol::Response *SetDirectoryServerOptionsRequestHandler::handle()
{
    const DirectoryServerOptions &requested = m_request.directoryServerOptions();
    if (requested.isNull()) {
        return new client_server_protocol::SetDirectoryServerOptionsResponse(
            m_request.requestId(),
            client_server_protocol::ResponseError(QStringLiteral("Invalid directory server options")));
    }
    ServerPropertyEngine *properties = server()->engine()->serverPropertyEngine();
    const QString adminPassword = m_request.changeAdminPassword()
                                      ? requested.adminPassword()
                                      : properties->directoryServerOptions().adminPassword();
    properties->setDirectoryServerOptions(DirectoryServerOptions(
        requested.isDirectoryServerEnabled(), requested.hostPort(), requested.isSslEnabled(), requested.adminDn(),
        adminPassword, requested.baseDnForUserAuth(), requested.attrNameForUserAuth(), requested.isUserSyncEnabled(),
        requested.userSyncIntervalInMillis(), requested.fieldMapping()));
    return new client_server_protocol::SetDirectoryServerOptionsResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
