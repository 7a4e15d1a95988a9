/*
 * Implements the response base: derived responses start their argument list with the request id
 * and the error's byte form, and their debug text with this class's text.
 */
#include "client_server_protocol/core/response.h"

namespace client_server_protocol {

Response::Response(NetworkMessageType type)
    : NetworkMessage(type, true)
    , m_requestId(0)
{
}

Response::Response(NetworkMessageType type, qint32 requestId, const ResponseError &error)
    : NetworkMessage(type, false)
    , m_requestId(requestId)
    , m_error(error)
{
}

bool Response::isResponse() const
{
    return true;
}

QString Response::toString() const
{
    DebugStringBuilder builder(QStringLiteral("Response"));
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_requestId"), QString::number(m_requestId));
    builder.add(QStringLiteral("m_error.toString()"), m_error.toString());
    return builder.toString();
}

ArgList Response::requestIdAndErrorArgs() const
{
    ArgList args;
    args.appendInt32(m_requestId);
    args.appendByteArray(m_error.toByteArray());
    return args;
}

DebugStringBuilder Response::debugStringBuilder() const
{
    // The qualified call skips virtual dispatch, so a derived toString that starts from this
    // builder is not called back into itself.
    return DebugStringBuilder(type().name(), Response::toString());
}

} // namespace client_server_protocol
