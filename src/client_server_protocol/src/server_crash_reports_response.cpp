/*
 * Converts the crash-report answer between an argument list and an object. fromArgs reads the
 * request id and a string list by index, and toArgs writes them in the same order. No error bytes
 * travel, so a read response always holds a default ResponseError.
 */
#include "client_server_protocol/src/server_crash_reports_response.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

ServerCrashReportsResponse::ServerCrashReportsResponse()
    : Response(NetworkMessageType::ServerCrashReportsResponse)
{
}

ServerCrashReportsResponse::ServerCrashReportsResponse(qint32 requestId, const QStringList &crashReports)
    : Response(NetworkMessageType::ServerCrashReportsResponse, requestId, ResponseError())
    , m_crashReports(crashReports)
{
}

ServerCrashReportsResponse ServerCrashReportsResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QStringList crashReports;
    // An empty StringList still reads, giving a valid response with zero reports rather than the
    // null one.
    if (!args.getInt32(0, &requestId) || !args.getStringList(1, &crashReports)) {
        qCritical() << "Wrong args:" << args.toString();
        return ServerCrashReportsResponse();
    }
    return ServerCrashReportsResponse(requestId, crashReports);
}

ArgList ServerCrashReportsResponse::toArgs() const
{
    // Only the id and the list are written, with no error bytes, which matches the indexes
    // fromArgs reads.
    ArgList args;
    args.appendInt32(requestId());
    args.appendStringList(m_crashReports);
    return args;
}

QString ServerCrashReportsResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    // The error text is logged along with the report count, while the report texts are left out.
    builder.add(QStringLiteral("error().toString()"), error().toString());
    builder.add(QStringLiteral("m_crashReports.size()"), QString::number(m_crashReports.size()));
    return builder.toString();
}

} // namespace client_server_protocol
