#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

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
public:
    // The null request: id 0, empty token.
    SetVoIPDeviceTokenRequest();
    SetVoIPDeviceTokenRequest(qint32 requestId, const QString &voIPDeviceToken);

    const QString &voIPDeviceToken() const { return m_voIPDeviceToken; }

    // Both by index; otherwise "Wrong args:" (with the list's text less the
    // token) at critical level and the null request. An empty token is valid.
    static SetVoIPDeviceTokenRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    QString m_voIPDeviceToken;
};

class SetVoIPDeviceTokenResponse
    : public FieldlessResponse<SetVoIPDeviceTokenResponse, NetworkMessageType::SetVoIPDeviceTokenResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
