#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SERVER_CRASH_REPORTS_RESPONSE_FIELDS(F) \
    F(crashReports, StringListShownBySize)

namespace client_server_protocol {

// The answer to ServerCrashReportsRequest: one text per crash report, the
// most recent first. No error travels; a read message holds NoError.
//
// Arguments: Int32 request id, StringList the reports.
class ServerCrashReportsResponse : public Response
{
    // The text shows the (always empty) error too.
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(ServerCrashReportsResponse, Response,
                                          CLIENT_SERVER_PROTOCOL_SERVER_CRASH_REPORTS_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
