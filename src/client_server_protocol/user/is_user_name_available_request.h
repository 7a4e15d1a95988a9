#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_IS_USER_NAME_AVAILABLE_REQUEST_FIELDS(F) \
    F(userName, String)

namespace client_server_protocol {

// Asks, before login, whether a user name passes the rules and is free.
// Answered by IsUserNameAvailableResponse.
//
// Arguments: Int32 request id, String user name.
class IsUserNameAvailableRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(IsUserNameAvailableRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_IS_USER_NAME_AVAILABLE_REQUEST_FIELDS)
};

} // namespace client_server_protocol
