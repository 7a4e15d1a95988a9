#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SERVER_CRASH_REPORTS_REQUEST_FIELDS(F)       \
    /* As sent: may be 0 or negative, or more than one answer can carry. */ \
    F(limit, Int32)

namespace client_server_protocol {

// An administrator asks for the server's crash reports, the most recent
// first. Answered by ServerCrashReportsResponse.
//
// Arguments: Int32 request id, Int32 the most reports wanted.
class ServerCrashReportsRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(ServerCrashReportsRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_SERVER_CRASH_REPORTS_REQUEST_FIELDS)
};

} // namespace client_server_protocol
