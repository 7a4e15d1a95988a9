#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// An administrator asks for the server's crash reports, the most recent
// first. Answered by ServerCrashReportsResponse.
//
// Arguments: Int32 request id, Int32 the most reports wanted.
class ServerCrashReportsRequest : public Request
{
public:
    // The null request: limit 0.
    ServerCrashReportsRequest();
    ServerCrashReportsRequest(qint32 requestId, qint32 limit);

    // As sent: may be 0 or negative, or more than one answer can carry.
    qint32 limit() const { return m_limit; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request.
    static ServerCrashReportsRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint32 m_limit;
};

} // namespace client_server_protocol
