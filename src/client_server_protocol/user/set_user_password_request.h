#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SET_USER_PASSWORD_REQUEST_FIELDS(F) \
    F(userId, Int64)                                               \
    F(currentPassword, Password)                                   \
    F(newPassword, Password)

namespace client_server_protocol {

// Changes a user's password; the current one is checked unless the requester
// is an administrator. Answered by SetUserPasswordResponse.
//
// Arguments: Int32 request id, Int64 user id, String current password, String
// new password (both plain).
class SetUserPasswordRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetUserPasswordRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_SET_USER_PASSWORD_REQUEST_FIELDS)
};

} // namespace client_server_protocol
