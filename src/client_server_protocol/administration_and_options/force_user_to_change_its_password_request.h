#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_FORCE_USER_TO_CHANGE_ITS_PASSWORD_REQUEST_FIELDS(F) \
    F(userId, Int64)

namespace client_server_protocol {

// An administrator resets a user's password to a new temporary one. Answered
// by ForceUserToChangeItsPasswordResponse.
//
// Arguments: Int32 request id, Int64 user id.
class ForceUserToChangeItsPasswordRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(ForceUserToChangeItsPasswordRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_FORCE_USER_TO_CHANGE_ITS_PASSWORD_REQUEST_FIELDS)
};

} // namespace client_server_protocol
