#pragma once

// The one list of the control protocol's message types: X(type number, class
// name). The enumeration, the names, the closed set and the decoder dispatch
// are all made from it, so a message is added by its class and one row here.
#define KESTRO_SERVER_CONTROL_PROTOCOL_MESSAGE_TYPES(X)                                                                \
    X(1, ServerErrorEvent)                                                                                             \
    X(10, PingRequest)                                                                                                 \
    X(11, PingResponse)                                                                                                \
    X(12, ServerInitialInfoRequest)                                                                                    \
    X(13, ServerInitialInfoResponse)                                                                                   \
    X(14, CreateOrUpdateAdminAccountCommand)
