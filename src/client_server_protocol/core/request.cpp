/*
 * Implements the request base that derived messages build on: their argument list and debug text
 * start from the request id, and their "Wrong args:" log text drops one secret argument.
 */
#include "client_server_protocol/core/request.h"

#include "client_server_protocol/impl/args_text_without_secrets.h"

#include <atomic>

namespace client_server_protocol {

namespace request {

std::atomic<qint32> g_nextRequestId{1};

} // namespace request

Request::Request(NetworkMessageType type)
    : NetworkMessage(type, true)
    , m_requestId(0)
{
}

Request::Request(NetworkMessageType type, qint32 requestId)
    : NetworkMessage(type, false)
    , m_requestId(requestId)
{
}

bool Request::isRequest() const
{
    return true;
}

qint32 Request::nextRequestId()
{
    // fetch_add returns the value before adding, so the counter starting at 1 yields 1, 2, 3;
    // relaxed order still gives every caller a distinct id.
    return request::g_nextRequestId.fetch_add(1, std::memory_order_relaxed);
}

ArgList Request::requestIdArgs() const
{
    ArgList args;
    args.appendInt32(m_requestId);
    return args;
}

DebugStringBuilder Request::debugStringBuilder() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("requestId()"), QString::number(m_requestId));
    return builder;
}

QString Request::argsTextWithoutSecret(const ArgList &args, qsizetype secretIndex)
{
    return client_server_protocol_impl::argsTextWithoutSecrets(args, {secretIndex});
}

} // namespace client_server_protocol
