#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "persistent_data_entities/user/user_properties.h"

#define CLIENT_SERVER_PROTOCOL_SET_USER_PROFILE_FIELDS_REQUEST_FIELDS(F) \
    F(userId, Int64)                                                     \
    F(userProfileFields, Record<UserProperties>)

namespace client_server_protocol {

// Replaces a user's profile fields with those of a whole UserProperties; the
// server keeps the stored permissions and flags.
//
// Arguments: Int32 request id, Int64 user id, ByteArray profile (UserProperties).
class SetUserProfileFieldsRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetUserProfileFieldsRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_SET_USER_PROFILE_FIELDS_REQUEST_FIELDS)
};

class SetUserProfileFieldsResponse
    : public FieldlessResponse<SetUserProfileFieldsResponse, NetworkMessageType::SetUserProfileFieldsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
