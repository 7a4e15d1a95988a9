#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/server_options/smtp_server_options.h"

namespace client_server_protocol {

// An administrator replaces the stored SmtpServerOptions (the mail server through which the server sends mail). The
// response carries only the error; the change is announced separately.
//
// The record holds secrets: the type is marked NotForLogs, so its text never
// reaches a log (use toLogString()), and a "Wrong args:" line leaves the
// record out.
//
// Arguments: Int32 request id, ByteArray the record.
class SetSmtpServerOptionsRequest : public Request
{
public:
    // The null request: the null record.
    SetSmtpServerOptionsRequest();
    SetSmtpServerOptionsRequest(qint32 requestId, const SmtpServerOptions &smtpServerOptions);

    const SmtpServerOptions &smtpServerOptions() const { return m_smtpServerOptions; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null request. Record bytes that do not read give the null
    // record (with the record's own log) and the request is accepted.
    static SetSmtpServerOptionsRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Every label even when null; the record prints its own text.
    QString toString() const override;

private:
    SmtpServerOptions m_smtpServerOptions;
};

class SetSmtpServerOptionsResponse
    : public FieldlessResponse<SetSmtpServerOptionsResponse, NetworkMessageType::SetSmtpServerOptionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
