/*
 * Serves the server-health request by gathering a snapshot from the server's health probe,
 * connection pool and session pool. These figures go into one response together with the version
 * and uptime.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/administration_and_options/server_health_response.h"
#include "client_server_protocol/core/protocol_version.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/kestro_server_health_probe.h"
#include "kestro_server_core/user_session_pool.h"
#include "tcp_connection/tcp_connection_pool.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>

namespace network_message_processor_impl {

// Answers the server's health snapshot (at most a second old), version,
// protocol versions, uptime and the numbers of connections and sessions.
client_server_protocol::Response *ServerHealthRequestHandler::handle()
{
    KestroServer *kestroServer = server();
    KestroServerHealthProbe *probe = kestroServer->healthProbe();
    // Any of the three sources may be absent. A missing probe yields a default-constructed health
    // value, and missing pools count as zero, so the request never fails.
    const KestroServerHealth health = probe ? probe->serverHealth() : KestroServerHealth();
    const qint32 connectionCount = kestroServer->tcpConnectionPool() ? kestroServer->tcpConnectionPool()->connectionCount() : 0;
    const qint32 sessionCount = kestroServer->userSessionPool() ? kestroServer->userSessionPool()->userSessionCount() : 0;
    // The same protocol version fills both version fields. Uptime is now minus the server's start
    // time in milliseconds, e.g. a start at 1000 and now at 61000 gives 60000.
    return new client_server_protocol::ServerHealthResponse(
        m_request.requestId(), health, QCoreApplication::applicationVersion(), client_server_protocol::kProtocolVersion,
        client_server_protocol::kProtocolVersion, QDateTime::currentMSecsSinceEpoch() - kestroServer->startUtcMillis(),
        connectionCount, sessionCount);
}

} // namespace network_message_processor_impl
