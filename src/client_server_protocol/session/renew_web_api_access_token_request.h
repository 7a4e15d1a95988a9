#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_RENEW_WEB_API_ACCESS_TOKEN_REQUEST_FIELDS(F) \
    F(targetUserId, Int64)                                                  \
    F(expireUtcInMillis, Int64)

namespace client_server_protocol {

// Asks for a new web-API access token for a user, replacing that user's
// previous one. Answered by RenewWebApiAccessTokenResponse.
//
// Arguments: Int32 request id, Int64 target user id, Int64 expiry the client
// asks for (UTC milliseconds; the server keeps tokens without an expiry).
class RenewWebApiAccessTokenRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(RenewWebApiAccessTokenRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_RENEW_WEB_API_ACCESS_TOKEN_REQUEST_FIELDS)
};

} // namespace client_server_protocol
