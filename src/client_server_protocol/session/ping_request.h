#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_PING_REQUEST_FIELDS(F) \
    F(clientTimestampUtcInMillis, Int64)              \
    /* 0 without a third argument */                  \
    F(previousRoundTripTimeInMillis, OptionalInt16)

namespace client_server_protocol {

// The client's clock, echoed back so that it can measure the round trip, and
// the round trip it measured for its previous ping. Allowed before login.
//
// Arguments: Int32 request id, Int64 client timestamp, then optionally Int16
// previous round trip.
class PingRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(PingRequest, Request, CLIENT_SERVER_PROTOCOL_PING_REQUEST_FIELDS)
};

} // namespace client_server_protocol
