/*
 * Reads, writes and prints the client's HandshakeRequest. toArgs always writes all five arguments,
 * but fromArgs also accepts shorter lists: the host with its port, and the type list, are each
 * read only if arguments remain. The type list read back is sorted and stripped of duplicates
 * through FlatSet. Any failed read gives the null request.
 */
#include "client_server_protocol/session/handshake_request.h"

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

HandshakeRequest::HandshakeRequest()
    : Request(NetworkMessageType::HandshakeRequest)
    , m_clientProtocolVersion(0)
{
}

HandshakeRequest::HandshakeRequest(qint32 requestId, qint32 clientProtocolVersion,
                                   const HostPort &kestroServerHostPort,
                                   const QList<qint16> &networkMessageTypesSupportedByClient)
    : Request(NetworkMessageType::HandshakeRequest, requestId)
    , m_clientProtocolVersion(clientProtocolVersion)
    , m_kestroServerHostPort(kestroServerHostPort)
    , m_networkMessageTypesSupportedByClient(networkMessageTypesSupportedByClient)
{
}

HandshakeRequest HandshakeRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint32 clientProtocolVersion = reader.readInt32();
    QString host;
    quint16 port = 0;
    // Host and port are taken as a pair, so a host with no port after it makes readUInt16 fail,
    // and the whole request is lost.
    if (reader.hasNext()) {
        host = reader.readString();
        port = reader.readUInt16();
    }
    QList<qint16> types;
    // A list with only the id and version leaves the types empty and the address as an empty host
    // and port 0.
    if (reader.hasNext())
        types = reader.readInt16List();
    if (reader.hasError()) {
        qCritical().noquote() << reader.errorText();
        return HandshakeRequest();
    }
    // FlatSet sorts the type ids and drops duplicates, so [5, 2, 5] becomes [2, 5].
    return HandshakeRequest(requestId, clientProtocolVersion, HostPort(host, port), FlatSet<qint16>(types).values());
}

ArgList HandshakeRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt32(m_clientProtocolVersion);
    args.appendString(m_kestroServerHostPort.host());
    args.appendUInt16(m_kestroServerHostPort.port());
    args.appendInt16List(m_networkMessageTypesSupportedByClient);
    return args;
}

QString HandshakeRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_clientProtocolVersion"), QString::number(m_clientProtocolVersion));
    builder.add(QStringLiteral("m_kestroServerHostPort.toString()"), m_kestroServerHostPort.toString());
    builder.addInt16List(QStringLiteral("m_networkMessageTypesSupportedByClient"),
                         m_networkMessageTypesSupportedByClient);
    return builder.toString();
}

} // namespace client_server_protocol
