#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "persistent_data_entities/user/user_status.h"

#define CLIENT_SERVER_PROTOCOL_SET_USER_STATUS_REQUEST_FIELDS(F) \
    F(userId, Int64)                                             \
    F(userStatus, Enum8<UserStatus, UserStatus::Active>)

namespace client_server_protocol {

// Changes a user's status (active, suspended, deletion in progress).
//
// Arguments: Int32 request id, Int64 user id, Int8 status.
class SetUserStatusRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetUserStatusRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_SET_USER_STATUS_REQUEST_FIELDS)
};

class SetUserStatusResponse
    : public FieldlessResponse<SetUserStatusResponse, NetworkMessageType::SetUserStatusResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
