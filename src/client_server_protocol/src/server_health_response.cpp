/*
 * Converts the server health answer between an argument list and an object. The health record
 * travels as bytes made by ServerHealthSerializer, and the version, protocol range, uptime and
 * counts travel as plain arguments. fromArgs accepts a shorter five-argument form that has no
 * uptime or counts, while toArgs always writes all eight. Decoding goes in two stages: first the
 * arguments are read by index, then the health bytes are turned into a KestroServerHealth, and a
 * failure at either stage gives the null response.
 */
#include "client_server_protocol/src/server_health_response.h"

#include "client_server_protocol/src/impl/server_health_serializer.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

ServerHealthResponse::ServerHealthResponse()
    : Response(NetworkMessageType::ServerHealthResponse)
    , m_kestroServerMinProtocolVersion(0)
    , m_kestroServerMaxProtocolVersion(0)
    , m_kestroServerUptimeInMillis(0)
    , m_numberOfTcpConnections(0)
    , m_numberOfUserSessions(0)
{
}

ServerHealthResponse::ServerHealthResponse(qint32 requestId, const KestroServerHealth &kestroServerHealth,
                                           const QString &kestroServerVersion,
                                           qint16 kestroServerMinProtocolVersion,
                                           qint16 kestroServerMaxProtocolVersion,
                                           qint64 kestroServerUptimeInMillis, qint32 numberOfTcpConnections,
                                           qint32 numberOfUserSessions)
    : Response(NetworkMessageType::ServerHealthResponse, requestId, ResponseError())
    , m_kestroServerHealth(kestroServerHealth)
    , m_kestroServerVersion(kestroServerVersion)
    , m_kestroServerMinProtocolVersion(kestroServerMinProtocolVersion)
    , m_kestroServerMaxProtocolVersion(kestroServerMaxProtocolVersion)
    , m_kestroServerUptimeInMillis(kestroServerUptimeInMillis)
    , m_numberOfTcpConnections(numberOfTcpConnections)
    , m_numberOfUserSessions(numberOfUserSessions)
{
}

ServerHealthResponse ServerHealthResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QByteArray healthBytes;
    QString version;
    qint16 minVersion = 0;
    qint16 maxVersion = 0;
    qint64 uptime = 0;
    qint32 tcpConnections = 0;
    qint32 userSessions = 0;
    // The trailing three are read only when there are at least eight arguments. For example, with
    // seven arguments the count is below 8, so indexes 5 and 6 are skipped, and uptime and both
    // counts stay 0 even if index 5 holds an Int64.
    const bool isRead = args.getInt32(0, &requestId) && args.getByteArray(1, &healthBytes)
        && args.getString(2, &version) && args.getInt16(3, &minVersion) && args.getInt16(4, &maxVersion)
        && (args.count() < 8
            || (args.getInt64(5, &uptime) && args.getInt32(6, &tcpConnections) && args.getInt32(7, &userSessions)));
    if (!isRead) {
        qCritical() << "Wrong args:" << args.toString();
        return ServerHealthResponse();
    }
    KestroServerHealth health;
    // A record that deserializes but is null is rejected too, so a valid response always holds
    // non-null health.
    if (!ServerHealthSerializer::fromByteArray(healthBytes, &health) || health.isNull()) {
        qCritical() << "Cannot create ChatServerHealth from QByteArray";
        return ServerHealthResponse();
    }
    return ServerHealthResponse(requestId, health, version, minVersion, maxVersion, uptime, tcpConnections,
                                userSessions);
}

ArgList ServerHealthResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The health record is nested as its serialized bytes, and fromArgs turns them back with the
    // same serializer.
    args.appendByteArray(ServerHealthSerializer::toByteArray(m_kestroServerHealth));
    args.appendString(m_kestroServerVersion);
    args.appendInt16(m_kestroServerMinProtocolVersion);
    args.appendInt16(m_kestroServerMaxProtocolVersion);
    // These three are always written, so a list from toArgs has eight arguments and takes the
    // full-read branch in fromArgs.
    args.appendInt64(m_kestroServerUptimeInMillis);
    args.appendInt32(m_numberOfTcpConnections);
    args.appendInt32(m_numberOfUserSessions);
    return args;
}

QString ServerHealthResponse::toString() const
{
    // Every field is listed, including the health record's own text.
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_kestroServerHealth.toString()"), m_kestroServerHealth.toString());
    builder.add(QStringLiteral("m_kestroServerVersion"), m_kestroServerVersion);
    builder.add(QStringLiteral("m_kestroServerMinProtocolVersion"), QString::number(m_kestroServerMinProtocolVersion));
    builder.add(QStringLiteral("m_kestroServerMaxProtocolVersion"), QString::number(m_kestroServerMaxProtocolVersion));
    builder.add(QStringLiteral("m_kestroServerUptimeInMillis"), QString::number(m_kestroServerUptimeInMillis));
    builder.add(QStringLiteral("m_numberOfTcpConnections"), QString::number(m_numberOfTcpConnections));
    builder.add(QStringLiteral("m_numberOfUserSessions"), QString::number(m_numberOfUserSessions));
    return builder.toString();
}

} // namespace client_server_protocol
