#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SET_VOIP_DEVICE_TOKEN_REQUEST_FIELDS(F) \
    /* out of logs; in the text for debugging */                       \
    F(voIPDeviceToken, SecretString)

namespace client_server_protocol {

// The push token under which the platform's push service wakes the client for
// an incoming call; kept with the user session. Answered by
// SetVoIPDeviceTokenResponse.
//
// Arguments: Int32 request id, String token.
//
// The token is a secret: its text prints it whole, so the type is kept out of
// logs by name only, and a "Wrong args:" line leaves it out.
class SetVoIPDeviceTokenRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetVoIPDeviceTokenRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_SET_VOIP_DEVICE_TOKEN_REQUEST_FIELDS)
};

class SetVoIPDeviceTokenResponse
    : public FieldlessResponse<SetVoIPDeviceTokenResponse, NetworkMessageType::SetVoIPDeviceTokenResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
