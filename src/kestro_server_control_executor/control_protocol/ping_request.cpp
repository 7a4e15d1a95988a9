/*
 * Serializes the ping this server sends: request id, its UTC time in milliseconds and its process
 * id, read and written in that fixed order. A read error anywhere in fromArgs yields the null
 * request, which NetworkMessage's readMessage turns into nullptr.
 */
#include "kestro_server_control_executor/control_protocol/ping_request.h"

#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace kestro_server_control_protocol {

PingRequest::PingRequest()
    : Request(NetworkMessageType::PingRequest)
{
}

PingRequest::PingRequest(qint32 requestId, qint64 clientTimestampUtcMillis, qint64 processId)
    : Request(NetworkMessageType::PingRequest, requestId)
    , m_clientTimestampUtcMillis(clientTimestampUtcMillis)
    , m_processId(processId)
{
}

PingRequest PingRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint64 clientTimestampUtcMillis = reader.readInt64();
    const qint64 processId = reader.readInt64();
    // One check after all three reads covers a failure in any of them; no partial request is
    // built.
    if (reader.hasError()) {
        qCritical().noquote() << "Wrong args:" << args.toString();
        return PingRequest();
    }
    return PingRequest(requestId, clientTimestampUtcMillis, processId);
}

ArgList PingRequest::toArgs() const
{
    // Same order as fromArgs reads: Int32 id, Int64 time, Int64 process id. Changing one side
    // without the other breaks decoding on the peer.
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_clientTimestampUtcMillis);
    args.appendInt64(m_processId);
    return args;
}

QString PingRequest::toString() const
{
    // Goes through debugText, so a null request prints only "PingRequest[Null]".
    return debugText(QStringLiteral("m_requestId=%1, m_clientTimestampUtcMillis=%2")
                         .arg(requestId())
                         .arg(m_clientTimestampUtcMillis));
}

} // namespace kestro_server_control_protocol
