/*
 * Converts the crash-report request between an argument list and an object. fromArgs reads the
 * request id at index 0 and the limit at index 1. toArgs appends the limit after requestIdArgs(),
 * so the order is the same.
 */
#include "client_server_protocol/src/server_crash_reports_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

ServerCrashReportsRequest::ServerCrashReportsRequest()
    : Request(NetworkMessageType::ServerCrashReportsRequest)
    , m_limit(0)
{
}

ServerCrashReportsRequest::ServerCrashReportsRequest(qint32 requestId, qint32 limit)
    : Request(NetworkMessageType::ServerCrashReportsRequest, requestId)
    , m_limit(limit)
{
}

ServerCrashReportsRequest ServerCrashReportsRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint32 limit = 0;
    // Reads are by index and short-circuit. A missing limit (a one-argument list) fails the second
    // read.
    if (!args.getInt32(0, &requestId) || !args.getInt32(1, &limit)) {
        qCritical() << "Wrong args:" << args.toString();
        return ServerCrashReportsRequest();
    }
    return ServerCrashReportsRequest(requestId, limit);
}

ArgList ServerCrashReportsRequest::toArgs() const
{
    ArgList args = requestIdArgs();
    args.appendInt32(m_limit);
    return args;
}

QString ServerCrashReportsRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    // The limit is logged as sent, even when it is 0 or negative.
    builder.add(QStringLiteral("m_limit"), QString::number(m_limit));
    return builder.toString();
}

} // namespace client_server_protocol
