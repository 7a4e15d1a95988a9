#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"

namespace client_server_protocol {

// The answer to ServerCrashReportsRequest: one text per crash report, the
// most recent first. No error travels; a read message holds NoError.
//
// Arguments: Int32 request id, StringList the reports.
class ServerCrashReportsResponse : public Response
{
public:
    // The null response: no reports.
    ServerCrashReportsResponse();
    ServerCrashReportsResponse(qint32 requestId, const QStringList &crashReports);

    const QStringList &crashReports() const { return m_crashReports; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null response.
    static ServerCrashReportsResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The number of reports, not their texts.
    QString toString() const override;

private:
    QStringList m_crashReports;
};

} // namespace client_server_protocol
