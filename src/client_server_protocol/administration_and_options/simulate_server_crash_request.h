#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SIMULATE_SERVER_CRASH_REQUEST_FIELDS(F) \
    F(crashThreadType, Int8)

namespace client_server_protocol {

// Makes the server run its crash path, to test crash reporting; administrators
// only. Crash thread type 0 is the main thread, 1 a worker thread started for
// it; any other value crashes nothing.
//
// Arguments: Int32 request id, then optionally Int8 crash thread type.
class SimulateServerCrashRequest : public Request
{
    // Never fails and never logs: a missing or mistyped argument reads as 0.
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SimulateServerCrashRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_SIMULATE_SERVER_CRASH_REQUEST_FIELDS)
};

class SimulateServerCrashResponse
    : public FieldlessResponse<SimulateServerCrashResponse, NetworkMessageType::SimulateServerCrashResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
