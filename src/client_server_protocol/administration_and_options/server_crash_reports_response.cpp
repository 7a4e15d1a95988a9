/*
 * Builds ServerCrashReportsResponse's text by hand, while its reading and writing come from the
 * field list.
 */
#include "client_server_protocol/administration_and_options/server_crash_reports_response.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

QString ServerCrashReportsResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("error().toString()"), error().toString());
    // Only the count is shown, so a log line stays short however long the report texts are.
    builder.add(QStringLiteral("m_crashReports.size()"), QString::number(m_crashReports.size()));
    return builder.toString();
}

// Reading and writing come from the field list; toString is the handwritten one above.
CLIENT_SERVER_PROTOCOL_DEFINE_FROM_ARGS(ServerCrashReportsResponse, Response,
                                        CLIENT_SERVER_PROTOCOL_SERVER_CRASH_REPORTS_RESPONSE_FIELDS)

CLIENT_SERVER_PROTOCOL_DEFINE_TO_ARGS(ServerCrashReportsResponse, Response,
                                      CLIENT_SERVER_PROTOCOL_SERVER_CRASH_REPORTS_RESPONSE_FIELDS)

} // namespace client_server_protocol
