#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"
#include "persistent_data_entities/src/health/kestro_server_health.h"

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
public:
    // The null response: null health, empty version, all numbers 0.
    ServerHealthResponse();
    ServerHealthResponse(qint32 requestId, const KestroServerHealth &kestroServerHealth,
                         const QString &kestroServerVersion, qint16 kestroServerMinProtocolVersion,
                         qint16 kestroServerMaxProtocolVersion, qint64 kestroServerUptimeInMillis,
                         qint32 numberOfTcpConnections, qint32 numberOfUserSessions);

    const KestroServerHealth &kestroServerHealth() const { return m_kestroServerHealth; }
    const QString &kestroServerVersion() const { return m_kestroServerVersion; }
    qint16 kestroServerMinProtocolVersion() const { return m_kestroServerMinProtocolVersion; }
    qint16 kestroServerMaxProtocolVersion() const { return m_kestroServerMaxProtocolVersion; }
    qint64 kestroServerUptimeInMillis() const { return m_kestroServerUptimeInMillis; }
    qint32 numberOfTcpConnections() const { return m_numberOfTcpConnections; }
    qint32 numberOfUserSessions() const { return m_numberOfUserSessions; }

    // By index. With fewer than eight arguments uptime and both counts are 0;
    // with eight or more all three must read. A failed read logs "Wrong args:";
    // health bytes that make no record log "Cannot create ChatServerHealth
    // from QByteArray"; both critical, giving the null response.
    static ServerHealthResponse fromArgs(const ArgList &args);
    // All eight arguments.
    ArgList toArgs() const override;
    QString toString() const override;

private:
    KestroServerHealth m_kestroServerHealth;
    QString m_kestroServerVersion;
    qint16 m_kestroServerMinProtocolVersion;
    qint16 m_kestroServerMaxProtocolVersion;
    qint64 m_kestroServerUptimeInMillis;
    qint32 m_numberOfTcpConnections;
    qint32 m_numberOfUserSessions;
};

} // namespace client_server_protocol
