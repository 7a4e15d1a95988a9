#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_USER_PICTURE_REQUEST_FIELDS(F) \
    F(userId, Int64)                                          \
    F(userPictureLastModifiedUtcMillis, Int64)

namespace client_server_protocol {

// Asks for one user's picture unless the client's copy is current. Answered by
// UserPictureResponse.
//
// Arguments: Int32 request id, Int64 user id, Int64 last-modified time (UTC
// milliseconds) of the client's copy.
class UserPictureRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(UserPictureRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_USER_PICTURE_REQUEST_FIELDS)
};

} // namespace client_server_protocol
