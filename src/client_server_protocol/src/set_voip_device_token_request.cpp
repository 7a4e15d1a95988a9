/*
 * Carries the push token as a single string after the request id. It is decoded by index and
 * encoded through requestIdArgs. The decode failure log masks element 1, the token, while toString
 * includes the token in full.
 */
#include "client_server_protocol/src/set_voip_device_token_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SetVoIPDeviceTokenRequest::SetVoIPDeviceTokenRequest()
    : Request(NetworkMessageType::SetVoIPDeviceTokenRequest)
{
}

SetVoIPDeviceTokenRequest::SetVoIPDeviceTokenRequest(qint32 requestId, const QString &voIPDeviceToken)
    : Request(NetworkMessageType::SetVoIPDeviceTokenRequest, requestId)
    , m_voIPDeviceToken(voIPDeviceToken)
{
}

SetVoIPDeviceTokenRequest SetVoIPDeviceTokenRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QString voIPDeviceToken;
    if (!args.getInt32(0, &requestId) || !args.getString(1, &voIPDeviceToken)) {
        // Index 1 is the token's position. If the token moves in the list, this index has to
        // change with it.
        qCritical() << "Wrong args:" << argsTextWithoutSecret(args, 1);
        return SetVoIPDeviceTokenRequest();
    }
    return SetVoIPDeviceTokenRequest(requestId, voIPDeviceToken);
}

ArgList SetVoIPDeviceTokenRequest::toArgs() const
{
    // fromArgs reads the id at index 0 and the token at index 1, so the list started here must
    // hold just the id.
    ArgList args = requestIdArgs();
    args.appendString(m_voIPDeviceToken);
    return args;
}

QString SetVoIPDeviceTokenRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    // The token text goes into the string whole.
    builder.add(QStringLiteral("m_voIPDeviceToken"), m_voIPDeviceToken);
    return builder.toString();
}

} // namespace client_server_protocol
