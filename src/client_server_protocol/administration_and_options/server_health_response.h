#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/impl/server_health_serializer.h"
#include "persistent_data_entities/health/kestro_server_health.h"

#define CLIENT_SERVER_PROTOCOL_SERVER_HEALTH_RESPONSE_FIELDS(F)                                                          \
    F(kestroServerHealth, SerializedShownByToString<KestroServerHealth, client_server_protocol::ServerHealthSerializer>) \
    F(kestroServerVersion, String)                                                                                       \
    F(kestroServerMinProtocolVersion, Int16)                                                                             \
    F(kestroServerMaxProtocolVersion, Int16)                                                                             \
    F(kestroServerUptimeInMillis, Int64)                                                                                 \
    F(numberOfTcpConnections, Int32)                                                                                     \
    F(numberOfUserSessions, Int32)

namespace client_server_protocol {

// The answer to a ServerHealthRequest: health figures, version, protocol range,
// uptime and the numbers of connections and user sessions. It carries no error
// and has no error constructor: a refusal is a ServerErrorEvent.
//
// Arguments: Int32 request id, ByteArray health (ServerHealthSerializer),
// String version, Int16 min and max protocol version, then Int64 uptime,
// Int32 connections and Int32 sessions, the three only together.
class ServerHealthResponse : public Response
{
    // By index. With fewer than eight arguments uptime and both counts are 0;
    // with eight or more all three must read. A failed read logs "Wrong args:";
    // health bytes that make no record log "Cannot create ChatServerHealth
    // from QByteArray"; both critical, giving the null response.
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(ServerHealthResponse, Response,
                                          CLIENT_SERVER_PROTOCOL_SERVER_HEALTH_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
