#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_USERS_TO_ROOMS_CHART_REQUEST_FIELDS(F) \
    F(slaveChartChecksum, BytesShownAsHex)

namespace client_server_protocol {

// Asks for the sender's users-to-rooms chart, giving the checksum of the chart
// the client holds (empty when it holds none). Answered by
// UsersToRoomsChartResponse.
//
// Arguments: Int32 request id, ByteArray checksum.
class UsersToRoomsChartRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(UsersToRoomsChartRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_USERS_TO_ROOMS_CHART_REQUEST_FIELDS)
};

} // namespace client_server_protocol
