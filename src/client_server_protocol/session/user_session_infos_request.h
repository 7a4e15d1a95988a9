#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_USER_SESSION_INFOS_REQUEST_FIELDS(F) \
    F(userId, Int64)

namespace client_server_protocol {

// Asks for the sessions of a user. Answered by UserSessionInfosResponse.
//
// Arguments: Int32 request id, Int64 user id.
class UserSessionInfosRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(UserSessionInfosRequest, RequestWithIsNullLabel,
                                          CLIENT_SERVER_PROTOCOL_USER_SESSION_INFOS_REQUEST_FIELDS)
};

} // namespace client_server_protocol
