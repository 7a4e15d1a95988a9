#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "persistent_data_entities/session/user_session_settings.h"

#define CLIENT_SERVER_PROTOCOL_SET_USER_SESSION_SETTINGS_REQUEST_FIELDS(F) \
    F(userSessionSettings, Record<UserSessionSettings>)

namespace client_server_protocol {

// Sets the echo switches of the requesting client's own user session.
//
// Arguments: Int32 request id, ByteArray settings (UserSessionSettings bytes).
class SetUserSessionSettingsRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetUserSessionSettingsRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_SET_USER_SESSION_SETTINGS_REQUEST_FIELDS)
};

class SetUserSessionSettingsResponse
    : public FieldlessResponse<SetUserSessionSettingsResponse, NetworkMessageType::SetUserSessionSettingsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
