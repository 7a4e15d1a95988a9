#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/core/protocol_version.h"
#include "client_server_protocol/session/handshake_response.h"
#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "tcp_connection/tcp_connection.h"

namespace network_message_processor_impl {

// Records the client's protocol version on its connection (whatever it is)
// and answers with the versions the server accepts, the server's id and every
// message type it knows. Another version gets an error text in the response;
// the connection stays open.
client_server_protocol::Response *HandshakeRequestHandler::handle()
{
    using client_server_protocol::kProtocolVersion;
    const qint32 clientProtocolVersion = m_request.clientProtocolVersion();
    if (TcpConnection *connection = tcpConnection()) {
        connection->setClientProtocolVersion(clientProtocolVersion);
    }
    client_server_protocol::ResponseError error;
    if (clientProtocolVersion != kProtocolVersion) {
        error = client_server_protocol::ResponseError(
            QStringLiteral("Unsupported protocol version provided by client: %1; while server expects protocol "
                           "version from %2 to %3")
                .arg(clientProtocolVersion)
                .arg(kProtocolVersion)
                .arg(kProtocolVersion));
    }
    QList<qint16> types;
    const QList<client_server_protocol::NetworkMessageType> &allTypes =
        client_server_protocol::NetworkMessageType::allValues().values();
    types.reserve(allTypes.size());
    for (const client_server_protocol::NetworkMessageType type : allTypes) {
        types.append(type.toInt());
    }
    return new client_server_protocol::HandshakeResponse(m_request.requestId(), error, kProtocolVersion,
                                                         kProtocolVersion, HostPort(),
                                                         server()->engine()->serverPropertyEngine()->serverId(), types);
}

} // namespace network_message_processor_impl
