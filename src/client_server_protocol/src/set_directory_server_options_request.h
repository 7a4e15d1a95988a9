#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/server_options/directory_server_options.h"

namespace client_server_protocol {

// An administrator replaces the directory-server options. The admin password
// carried in the record replaces the stored one only when the flag is set.
// Answered by SetDirectoryServerOptionsResponse.
//
// The record holds a password: the type is marked NotForLogs, so its text
// never reaches a log (use toLogString()), and a "Wrong args:" line leaves the
// record out.
//
// Arguments: Int32 request id, ByteArray the record, Bool whether the record's
// admin password replaces the stored one.
class SetDirectoryServerOptionsRequest : public Request
{
public:
    // The null request: the null record, flag false.
    SetDirectoryServerOptionsRequest();
    SetDirectoryServerOptionsRequest(qint32 requestId, const DirectoryServerOptions &directoryServerOptions,
                                     bool changeAdminPassword);

    // The null record when the bytes received were no record: the request is
    // still valid, and a handler must refuse to store that record.
    const DirectoryServerOptions &directoryServerOptions() const { return m_directoryServerOptions; }
    bool changeAdminPassword() const { return m_changeAdminPassword; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null request. Record bytes that do not read give the null
    // record (with the record's own log) and the request is accepted.
    static SetDirectoryServerOptionsRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Every label even when null; the record prints its own text.
    QString toString() const override;

private:
    DirectoryServerOptions m_directoryServerOptions;
    bool m_changeAdminPassword;
};

class SetDirectoryServerOptionsResponse
    : public FieldlessResponse<SetDirectoryServerOptionsResponse, NetworkMessageType::SetDirectoryServerOptionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
