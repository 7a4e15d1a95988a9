/*
 * Serializes the control server's ping answer: request id, then the returned time stamp, read and
 * written in that order. A read error in fromArgs yields the null response, which NetworkMessage's
 * readMessage converts to nullptr.
 */
#include "kestro_server_control_executor/control_protocol/ping_response.h"

#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace kestro_server_control_protocol {

PingResponse::PingResponse()
    : Response(NetworkMessageType::PingResponse)
{
}

PingResponse::PingResponse(qint32 requestId, qint64 clientTimestampUtcMillis)
    : Response(NetworkMessageType::PingResponse, requestId)
    , m_clientTimestampUtcMillis(clientTimestampUtcMillis)
{
}

PingResponse PingResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint64 clientTimestampUtcMillis = reader.readInt64();
    // Checked once after both reads; either failing gives the null response.
    if (reader.hasError()) {
        qCritical().noquote() << "Wrong args:" << args.toString();
        return PingResponse();
    }
    return PingResponse(requestId, clientTimestampUtcMillis);
}

ArgList PingResponse::toArgs() const
{
    ArgList args;
    // Order must match fromArgs: the Int32 id first, then the Int64 time.
    args.appendInt32(requestId());
    args.appendInt64(m_clientTimestampUtcMillis);
    return args;
}

QString PingResponse::toString() const
{
    // Goes through debugText, so a null response prints "PingResponse[Null]", and the fields
    // appear only for a readable one.
    return debugText(QStringLiteral("m_requestId=%1, m_clientTimestampUtcMillis=%2")
                         .arg(requestId())
                         .arg(m_clientTimestampUtcMillis));
}

} // namespace kestro_server_control_protocol
