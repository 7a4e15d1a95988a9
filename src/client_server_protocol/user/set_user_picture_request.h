#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/user/user_picture_properties.h"

#define CLIENT_SERVER_PROTOCOL_SET_USER_PICTURE_REQUEST_FIELDS(F) \
    F(userId, Int64)                                              \
    /* the image may be large: logs name it instead */            \
    F(userPictureData, SecretBytesShownAsSize)                    \
    F(userPictureProperties, Record<UserPictureProperties>)

namespace client_server_protocol {

// Sets a user's picture, or removes it when the image data is empty. Answered
// by SetUserPictureResponse, also when refused. Never compressed.
//
// Arguments: Int32 request id, Int64 user id, ByteArray image data, ByteArray
// picture properties (written empty; any bytes are accepted).
class SetUserPictureRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetUserPictureRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_SET_USER_PICTURE_REQUEST_FIELDS)
};

class SetUserPictureResponse
    : public FieldlessResponse<SetUserPictureResponse, NetworkMessageType::SetUserPictureResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
