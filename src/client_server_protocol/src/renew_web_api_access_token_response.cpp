/*
 * Carries the renewed web-API access token back to the client. The field constructor pairs the
 * request id with a default ResponseError, and toArgs writes only the id and the token bytes.
 * fromArgs therefore rebuilds the same default error instead of reading one.
 */
#include "client_server_protocol/src/renew_web_api_access_token_response.h"

#include "client_server_protocol/src/impl/message_field_text.h"
#include "client_server_protocol/src/impl/args_text_without_secrets.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

RenewWebApiAccessTokenResponse::RenewWebApiAccessTokenResponse()
    : Response(NetworkMessageType::RenewWebApiAccessTokenResponse)
{
}

RenewWebApiAccessTokenResponse::RenewWebApiAccessTokenResponse(qint32 requestId, const QByteArray &webApiAccessToken)
    : Response(NetworkMessageType::RenewWebApiAccessTokenResponse, requestId, ResponseError())
    , m_webApiAccessToken(webApiAccessToken)
{
}

RenewWebApiAccessTokenResponse RenewWebApiAccessTokenResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QByteArray webApiAccessToken;
    // The failure log leaves index 1 out of the argument text because that is where toArgs puts
    // the token. If the token moves to another index, this set must change with it.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &webApiAccessToken)) {
        qCritical() << "Wrong args:" << client_server_protocol_impl::argsTextWithoutSecrets(args, {1});
        return RenewWebApiAccessTokenResponse();
    }
    return RenewWebApiAccessTokenResponse(requestId, webApiAccessToken);
}

ArgList RenewWebApiAccessTokenResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_webApiAccessToken);
    return args;
}

QString RenewWebApiAccessTokenResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_webApiAccessToken"),
                client_server_protocol_impl::MessageFieldText::hex(m_webApiAccessToken));
    return builder.toString();
}

} // namespace client_server_protocol
