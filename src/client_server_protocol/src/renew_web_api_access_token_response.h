#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"

namespace client_server_protocol {

// The new web-API access token of the target user, empty when that user does
// not exist. No ResponseError travels.
//
// Arguments: Int32 request id, ByteArray token.
//
// The token is a secret: the type is kept out of logs by name only.
class RenewWebApiAccessTokenResponse : public Response
{
public:
    // The null response: empty token.
    RenewWebApiAccessTokenResponse();
    RenewWebApiAccessTokenResponse(qint32 requestId, const QByteArray &webApiAccessToken);

    const QByteArray &webApiAccessToken() const { return m_webApiAccessToken; }

    // Both by index; otherwise "Wrong args:" (with the list's text less the
    // token) at critical level and the null response.
    static RenewWebApiAccessTokenResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The token whole in hexadecimal.
    QString toString() const override;

private:
    QByteArray m_webApiAccessToken;
};

} // namespace client_server_protocol
