/*
 * Reads a ServerHealthResponse by hand so that the last three arguments can be absent; writing and
 * text come from the field list.
 */
#include "client_server_protocol/administration_and_options/server_health_response.h"

#include "client_server_protocol/impl/server_health_serializer.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

ServerHealthResponse ServerHealthResponse::fromArgs(const ArgList &args)
{
    // These zero defaults remain for uptime and both counts when the tail is skipped.
    qint32 requestId = 0;
    QByteArray healthBytes;
    QString version;
    qint16 minVersion = 0;
    qint16 maxVersion = 0;
    qint64 uptime = 0;
    qint32 tcpConnections = 0;
    qint32 userSessions = 0;
    // The && chain stops at the first failed read. Seven arguments, for example, count as fewer
    // than eight, so indices 5 and 6 are never read and all three values stay 0.
    const bool isRead = args.getInt32(0, &requestId) && args.getByteArray(1, &healthBytes)
        && args.getString(2, &version) && args.getInt16(3, &minVersion) && args.getInt16(4, &maxVersion)
        && (args.count() < 8
            || (args.getInt64(5, &uptime) && args.getInt32(6, &tcpConnections) && args.getInt32(7, &userSessions)));
    if (!isRead) {
        qCritical() << "Wrong args:" << args.toString();
        return ServerHealthResponse();
    }
    KestroServerHealth health;
    // A record that decodes but is null is refused the same way as bytes that do not decode.
    if (!ServerHealthSerializer::fromByteArray(healthBytes, &health) || health.isNull()) {
        qCritical() << "Cannot create ChatServerHealth from QByteArray";
        return ServerHealthResponse();
    }
    return ServerHealthResponse(requestId, health, version, minVersion, maxVersion, uptime, tcpConnections,
                                userSessions);
}

CLIENT_SERVER_PROTOCOL_DEFINE_TO_ARGS(ServerHealthResponse, Response,
                                      CLIENT_SERVER_PROTOCOL_SERVER_HEALTH_RESPONSE_FIELDS)

CLIENT_SERVER_PROTOCOL_DEFINE_TO_STRING(ServerHealthResponse, Response,
                                        CLIENT_SERVER_PROTOCOL_SERVER_HEALTH_RESPONSE_FIELDS)

} // namespace client_server_protocol
