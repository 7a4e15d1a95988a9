/*
 * Wraps the push notification encryption key in a request that converts to and from a two-entry
 * argument list. fromArgs reads the request id at index 0 and the key at index 1, and toArgs
 * rebuilds that layout. toString reports only the key's length, so the bytes stay out of debug
 * text.
 */
#include "client_server_protocol/src/set_push_notification_encryption_key_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SetPushNotificationEncryptionKeyRequest::SetPushNotificationEncryptionKeyRequest()
    : Request(NetworkMessageType::SetPushNotificationEncryptionKeyRequest)
{
}

SetPushNotificationEncryptionKeyRequest::SetPushNotificationEncryptionKeyRequest(qint32 requestId,
                                                                                 const QByteArray &encryptionKey)
    : Request(NetworkMessageType::SetPushNotificationEncryptionKeyRequest, requestId)
    , m_encryptionKey(encryptionKey)
{
}

SetPushNotificationEncryptionKeyRequest SetPushNotificationEncryptionKeyRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QByteArray encryptionKey;
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &encryptionKey)) {
        // Index 1 is passed because that is where the key sits in the list.
        qCritical() << "Wrong args:" << argsTextWithoutSecret(args, 1);
        return SetPushNotificationEncryptionKeyRequest();
    }
    return SetPushNotificationEncryptionKeyRequest(requestId, encryptionKey);
}

ArgList SetPushNotificationEncryptionKeyRequest::toArgs() const
{
    // The key goes after the request id argument, which is the position fromArgs reads it from.
    ArgList args = requestIdArgs();
    args.appendByteArray(m_encryptionKey);
    return args;
}

QString SetPushNotificationEncryptionKeyRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_encryptionKey.size()"), QString::number(m_encryptionKey.size()));
    return builder.toString();
}

} // namespace client_server_protocol
