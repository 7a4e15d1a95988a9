#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SET_USER_NAME_REQUEST_FIELDS(F) \
    F(userId, Int64)                                           \
    F(userName, String)

namespace client_server_protocol {

// An administrator renames a user. Answered by SetUserNameResponse.
//
// Arguments: Int32 request id, Int64 user id, String new user name.
class SetUserNameRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetUserNameRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_SET_USER_NAME_REQUEST_FIELDS)
};

} // namespace client_server_protocol
