#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/session/user_session_settings.h"

namespace client_server_protocol {

// Sets the echo switches of the requesting client's own user session.
//
// Arguments: Int32 request id, ByteArray settings (UserSessionSettings bytes).
class SetUserSessionSettingsRequest : public Request
{
public:
    // The null request, with the null settings.
    SetUserSessionSettingsRequest();
    SetUserSessionSettingsRequest(qint32 requestId, const UserSessionSettings &userSessionSettings);

    const UserSessionSettings &userSessionSettings() const { return m_userSessionSettings; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null request. Bytes that make no settings record give the null
    // settings (with the record's own log) and the request is still accepted.
    static SetUserSessionSettingsRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    UserSessionSettings m_userSessionSettings;
};

class SetUserSessionSettingsResponse
    : public FieldlessResponse<SetUserSessionSettingsResponse, NetworkMessageType::SetUserSessionSettingsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
