/*
 * Checks the directory server options a client sends and stores them through the server property
 * engine. The stored record is rebuilt from the request, and only the administrator password may
 * be kept from the options already stored.
 */
#include "network_message_processor/src/impl/handlers/set_directory_server_options_request_handler.h"

#include "engine/src/engine.h"
#include "engine/src/server_property_engine.h"
#include "kestro_server_core/src/kestro_server.h"
#include "persistent_data_entities/src/server_options/directory_server_options.h"

namespace network_message_processor_impl {

client_server_protocol::Response *SetDirectoryServerOptionsRequestHandler::handle()
{
    const DirectoryServerOptions &requested = m_request.directoryServerOptions();
    // A null record is refused with an error before the engine is asked for anything, so the
    // stored options stay as they were.
    if (requested.isNull()) {
        return new client_server_protocol::SetDirectoryServerOptionsResponse(
            m_request.requestId(),
            client_server_protocol::ResponseError(QStringLiteral("Invalid directory server options")));
    }
    ServerPropertyEngine *properties = server()->engine()->serverPropertyEngine();
    // The password comes from the request only when changeAdminPassword is set. For example,
    // options sent with an empty password and the flag off keep the stored password.
    const QString adminPassword = m_request.changeAdminPassword()
                                      ? requested.adminPassword()
                                      : properties->directoryServerOptions().adminPassword();
    // Every field is passed here by hand so the chosen password can replace the requested one; a
    // field added to DirectoryServerOptions must be added to this call as well.
    properties->setDirectoryServerOptions(DirectoryServerOptions(
        requested.isDirectoryServerEnabled(), requested.hostPort(), requested.isSslEnabled(), requested.adminDn(),
        adminPassword, requested.baseDnForUserAuth(), requested.attrNameForUserAuth(), requested.isUserSyncEnabled(),
        requested.userSyncIntervalInMillis(), requested.fieldMapping()));
    return new client_server_protocol::SetDirectoryServerOptionsResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
