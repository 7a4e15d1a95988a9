/*
 * Builds SimulateServerCrashRequest from an argument list with a hand-written reader, so the
 * thread type may be absent; writing and the text form come from the field list.
 */
#include "client_server_protocol/administration_and_options/simulate_server_crash_request.h"

#include "qtaux/qtaux_core/serialization/arg_reader.h"

namespace client_server_protocol {

SimulateServerCrashRequest SimulateServerCrashRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    // The hasNext guard makes the second argument optional, so a list holding only the request id
    // gives type 0, the main thread.
    const qint8 crashThreadType = reader.hasNext() ? reader.readInt8() : qint8(0);
    return SimulateServerCrashRequest(requestId, crashThreadType);
}

CLIENT_SERVER_PROTOCOL_DEFINE_TO_ARGS(SimulateServerCrashRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_SIMULATE_SERVER_CRASH_REQUEST_FIELDS)

CLIENT_SERVER_PROTOCOL_DEFINE_TO_STRING(SimulateServerCrashRequest, Request,
                                        CLIENT_SERVER_PROTOCOL_SIMULATE_SERVER_CRASH_REQUEST_FIELDS)

} // namespace client_server_protocol
