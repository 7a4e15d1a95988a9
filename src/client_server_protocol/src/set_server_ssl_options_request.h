#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/server_options/server_ssl_options.h"

namespace client_server_protocol {

// An administrator replaces the TLS certificate and key of the listening port.
// The response carries only the error; the change is announced separately.
//
// The record holds secrets: the type is marked NotForLogs, so its text never
// reaches a log (use toLogString()), and a "Wrong args:" line leaves the
// record out.
//
// Arguments: Int32 request id, ByteArray the record, Bool whether the record's
// private key password replaces the stored one.
class SetServerSslOptionsRequest : public Request
{
public:
    // The null request: the null record, flag false.
    SetServerSslOptionsRequest();
    SetServerSslOptionsRequest(
        qint32 requestId, const ServerSslOptions &serverSslOptions, bool changePrivateKeyPassword);

    const ServerSslOptions &serverSslOptions() const { return m_serverSslOptions; }
    bool changePrivateKeyPassword() const { return m_changePrivateKeyPassword; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null request. Record bytes that do not read give the null
    // record (with the record's own log) and the request is accepted.
    static SetServerSslOptionsRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Every label even when null; the record prints its own text.
    QString toString() const override;

private:
    ServerSslOptions m_serverSslOptions;
    bool m_changePrivateKeyPassword;
};

class SetServerSslOptionsResponse
    : public FieldlessResponse<SetServerSslOptionsResponse, NetworkMessageType::SetServerSslOptionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
