/*
 * Converts the request that reports whether the user is idle to and from an argument list holding
 * a request id and one Bool, and prints it for debugging. toArgs writes the arguments in the order
 * fromArgs reads them.
 */
#include "client_server_protocol/src/set_idle_state_request.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SetIdleStateRequest::SetIdleStateRequest()
    : Request(NetworkMessageType::SetIdleStateRequest)
    , m_isIdleState(false)
{
}

SetIdleStateRequest::SetIdleStateRequest(qint32 requestId, bool isIdleState)
    : Request(NetworkMessageType::SetIdleStateRequest, requestId)
    , m_isIdleState(isIdleState)
{
}

SetIdleStateRequest SetIdleStateRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const bool isIdleState = reader.readBool();
    // Checked once after both reads, so a short list or a wrong type at either position gives the
    // null request.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return SetIdleStateRequest();
    }
    return SetIdleStateRequest(requestId, isIdleState);
}

ArgList SetIdleStateRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendBool(m_isIdleState);
    return args;
}

QString SetIdleStateRequest::toString() const
{
    // The builder comes from Request, so only the flag is added here.
    DebugStringBuilder builder = debugStringBuilder();
    builder.addBool(QStringLiteral("m_isIdleState"), m_isIdleState);
    return builder.toString();
}

} // namespace client_server_protocol
