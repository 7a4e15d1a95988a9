#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"
#include "persistent_data_entities/src/server_options/server_ssl_options.h"

namespace client_server_protocol {

// The stored ServerSslOptions, or the default record when none was stored.
// The server sends the private key but never its password.
//
// The record holds secrets: the type is marked NotForLogs, so its text never
// reaches a log (use toLogString()), and a "Wrong args:" line leaves the
// record out.
//
// Arguments: Int32 request id, ByteArray error, ByteArray the record.
class ServerSslOptionsResponse : public Response
{
public:
    // The null response: no error, the null record.
    ServerSslOptionsResponse();
    ServerSslOptionsResponse(qint32 requestId, const ResponseError &error, const ServerSslOptions &serverSslOptions);

    const ServerSslOptions &serverSslOptions() const { return m_serverSslOptions; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null response. Error bytes that do not read give NoError;
    // record bytes that do not read give the null record (with the record's
    // own log).
    static ServerSslOptionsResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    ServerSslOptions m_serverSslOptions;
};

} // namespace client_server_protocol
