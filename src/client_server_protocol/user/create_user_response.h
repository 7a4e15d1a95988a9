#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/impl/user_serializer.h"
#include "persistent_data_entities/user/user.h"

#define CLIENT_SERVER_PROTOCOL_CREATE_USER_RESPONSE_FIELDS(F)                                          \
    F(createdUser, SecretSerializedShownByToString<User, client_server_protocol_impl::UserSerializer>)

namespace client_server_protocol {

// The answer to CreateUserRequest: the new user as stored, password hash
// included, or a null user with the reason in the error.
//
// Arguments: Int32 request id, ByteArray error, ByteArray the user (single-user
// form of UserSerializer; empty for a null user).
class CreateUserResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(CreateUserResponse, ResponseWithError,
                                          CLIENT_SERVER_PROTOCOL_CREATE_USER_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
