#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_PING_TIMES_REQUEST_FIELDS(F) \
    F(maxPingTimesCount, Int32)

namespace client_server_protocol {

// Asks for the latest round trips of every user session of the users who share
// a room with the requester. Answered by PingTimesResponse.
//
// Arguments: Int32 request id, Int32 how many round trips per session.
class PingTimesRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(PingTimesRequest, Request, CLIENT_SERVER_PROTOCOL_PING_TIMES_REQUEST_FIELDS)
};

} // namespace client_server_protocol
