#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/impl/user_serializer.h"
#include "persistent_data_entities/user/user.h"

#define CLIENT_SERVER_PROTOCOL_SEARCH_USER_RESPONSE_FIELDS(F)                                      \
    F(foundUsers, SerializedShownBySize<QList<User>, client_server_protocol_impl::UserSerializer>)

namespace client_server_protocol {

// The answer to SearchUserRequest: the matching users, best match first,
// without password hashes. No error travels; a read message holds NoError.
//
// Arguments: Int32 request id, ByteArray the users (list form of
// UserSerializer, in search order).
class SearchUserResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SearchUserResponse, Response,
                                          CLIENT_SERVER_PROTOCOL_SEARCH_USER_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
