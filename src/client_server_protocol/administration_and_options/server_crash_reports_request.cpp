/*
 * Defines ServerCrashReportsRequest's members from its field list; the limit is passed on as sent,
 * unchecked here.
 */
#include "client_server_protocol/administration_and_options/server_crash_reports_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(ServerCrashReportsRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_SERVER_CRASH_REPORTS_REQUEST_FIELDS)

} // namespace client_server_protocol
