/*
 * Converts an InitConnectionRequest between its object form and a two-element argument list,
 * request id then user session id, and builds its debug text. The session id is handled as a
 * secret: it is left out of the error log and shown only as a hash in toString.
 */
#include "client_server_protocol/src/init_connection_request.h"

#include "client_server_protocol/src/calculate_user_session_id_hash.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

InitConnectionRequest::InitConnectionRequest()
    : Request(NetworkMessageType::InitConnectionRequest)
{
}

InitConnectionRequest::InitConnectionRequest(qint32 requestId, const QByteArray &userSessionId)
    : Request(NetworkMessageType::InitConnectionRequest, requestId)
    , m_userSessionId(userSessionId)
{
}

InitConnectionRequest InitConnectionRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QByteArray userSessionId;
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &userSessionId)) {
        // Argument 1, the session id, is the index whose value is kept out of the logged text.
        qCritical() << "Wrong args:" << argsTextWithoutSecret(args, 1);
        return InitConnectionRequest();
    }
    return InitConnectionRequest(requestId, userSessionId);
}

ArgList InitConnectionRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_userSessionId);
    return args;
}

QString InitConnectionRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    // An empty id is not hashed and prints as empty text. Any other id prints as the hex of
    // calculateUserSessionIdHash, so the raw id never appears.
    builder.add(QStringLiteral("calculateUserSessionIdHash(m_userSessionId)"),
                m_userSessionId.isEmpty() ? QString()
                                          : QString::fromLatin1(calculateUserSessionIdHash(m_userSessionId).toHex()));
    return builder.toString();
}

} // namespace client_server_protocol
