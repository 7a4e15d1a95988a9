#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_RENEW_WEB_API_ACCESS_TOKEN_RESPONSE_FIELDS(F) \
    F(webApiAccessToken, SecretBytesShownAsHex)

namespace client_server_protocol {

// The new web-API access token of the target user, empty when that user does
// not exist. No ResponseError travels.
//
// Arguments: Int32 request id, ByteArray token.
//
// The token is a secret: the type is kept out of logs by name only.
class RenewWebApiAccessTokenResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(RenewWebApiAccessTokenResponse, Response,
                                          CLIENT_SERVER_PROTOCOL_RENEW_WEB_API_ACCESS_TOKEN_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
