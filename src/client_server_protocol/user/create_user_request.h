#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/user/user_properties.h"

#define CLIENT_SERVER_PROTOCOL_CREATE_USER_REQUEST_FIELDS(F)   \
    F(userName, String)                                        \
    F(password, Password)                                      \
    /* missing, mistyped or unreadable: the default profile */ \
    F(userProperties, TolerantRecord<UserProperties>)

namespace client_server_protocol {

// An administrator creates an active, non-administrator user. Answered by
// CreateUserResponse.
//
// Arguments: Int32 request id, String user name, String password (plain),
// optionally ByteArray profile (UserProperties).
class CreateUserRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(CreateUserRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_CREATE_USER_REQUEST_FIELDS)
};

} // namespace client_server_protocol
