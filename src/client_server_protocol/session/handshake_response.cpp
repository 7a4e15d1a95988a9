/*
 * Reads, writes and prints the server's HandshakeResponse. toArgs writes the request id and error
 * through requestIdAndErrorArgs, then both versions, the redirect host and port, the identifier
 * and the type list. fromArgs needs the first six arguments and reads the identifier and type list
 * only if arguments remain. A failed read logs the whole list and gives the null response. The two
 * shorter constructors leave the versions at 0 and the other fields empty.
 */
#include "client_server_protocol/session/handshake_response.h"

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

HandshakeResponse::HandshakeResponse()
    : Response(NetworkMessageType::HandshakeResponse)
    , m_minProtocolVersionSupportedByServer(0)
    , m_maxProtocolVersionSupportedByServer(0)
{
}

// Answers with an error alone. Because toArgs writes every field, the plain qint16 versions are
// set to 0 here rather than left unset.
HandshakeResponse::HandshakeResponse(qint32 requestId, const ResponseError &error)
    : Response(NetworkMessageType::HandshakeResponse, requestId, error)
    , m_minProtocolVersionSupportedByServer(0)
    , m_maxProtocolVersionSupportedByServer(0)
{
}

HandshakeResponse::HandshakeResponse(qint32 requestId, const ResponseError &error,
                                     qint16 minProtocolVersionSupportedByServer,
                                     qint16 maxProtocolVersionSupportedByServer, const HostPort &redirectHostPort,
                                     const QByteArray &kestroServerId,
                                     const QList<qint16> &networkMessageTypesSupportedByServer)
    : Response(NetworkMessageType::HandshakeResponse, requestId, error)
    , m_minProtocolVersionSupportedByServer(minProtocolVersionSupportedByServer)
    , m_maxProtocolVersionSupportedByServer(maxProtocolVersionSupportedByServer)
    , m_redirectHostPort(redirectHostPort)
    , m_kestroServerId(kestroServerId)
    , m_networkMessageTypesSupportedByServer(networkMessageTypesSupportedByServer)
{
}

HandshakeResponse HandshakeResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QByteArray errorBytes = reader.readByteArray();
    const qint16 minVersion = reader.readInt16();
    const qint16 maxVersion = reader.readInt16();
    const QString redirectHost = reader.readString();
    const quint16 redirectPort = reader.readUInt16();
    QByteArray serverId;
    // The identifier and the type list are each optional, so a six-argument list reads as an empty
    // identifier and an empty list.
    if (reader.hasNext())
        serverId = reader.readByteArray();
    QList<qint16> types;
    if (reader.hasNext())
        types = reader.readInt16List();
    if (reader.hasError()) {
        // Unlike the request, this logs the full argument list rather than the reader's error
        // text.
        qCritical() << "Wrong args:" << args.toString();
        return HandshakeResponse();
    }
    const HostPort redirect(redirectHost, redirectPort);
    // The error bytes are decoded only after every read has succeeded. A redirect that HostPort
    // reports as not valid, such as an empty host or port 0, is replaced by the null address, and
    // the type ids are sorted and deduplicated.
    return HandshakeResponse(requestId, ResponseError::fromByteArray(errorBytes), minVersion, maxVersion,
                             redirect.isValid() ? redirect : HostPort(), serverId,
                             FlatSet<qint16>(types).values());
}

ArgList HandshakeResponse::toArgs() const
{
    ArgList args = requestIdAndErrorArgs();
    args.appendInt16(m_minProtocolVersionSupportedByServer);
    args.appendInt16(m_maxProtocolVersionSupportedByServer);
    args.appendString(m_redirectHostPort.host());
    args.appendUInt16(m_redirectHostPort.port());
    args.appendByteArray(m_kestroServerId);
    args.appendInt16List(m_networkMessageTypesSupportedByServer);
    return args;
}

QString HandshakeResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_minProtocolVersionSupportedByServer"),
                QString::number(m_minProtocolVersionSupportedByServer));
    builder.add(QStringLiteral("m_maxProtocolVersionSupportedByServer"),
                QString::number(m_maxProtocolVersionSupportedByServer));
    builder.add(QStringLiteral("m_redirectHostPort.toString()"), m_redirectHostPort.toString());
    builder.add(QStringLiteral("QString(m_kestroServerId.toHex())"), QString::fromLatin1(m_kestroServerId.toHex()));
    builder.addInt16List(QStringLiteral("m_networkMessageTypesSupportedByServer"),
                         m_networkMessageTypesSupportedByServer);
    return builder.toString();
}

} // namespace client_server_protocol
