#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"
#include "persistent_data_entities/src/server_options/smtp_server_options.h"

namespace client_server_protocol {

// The stored SmtpServerOptions, or the default record when none was stored.
// Carries the stored SMTP password.
//
// The record holds secrets: the type is marked NotForLogs, so its text never
// reaches a log (use toLogString()), and a "Wrong args:" line leaves the
// record out.
//
// Arguments: Int32 request id, ByteArray error, ByteArray the record.
class SmtpServerOptionsResponse : public Response
{
public:
    // The null response: no error, the null record.
    SmtpServerOptionsResponse();
    SmtpServerOptionsResponse(qint32 requestId, const ResponseError &error, const SmtpServerOptions &smtpServerOptions);

    const SmtpServerOptions &smtpServerOptions() const { return m_smtpServerOptions; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null response. Error bytes that do not read give NoError;
    // record bytes that do not read give the null record (with the record's
    // own log).
    static SmtpServerOptionsResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    SmtpServerOptions m_smtpServerOptions;
};

} // namespace client_server_protocol
