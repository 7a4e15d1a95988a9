#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// The key with which the server encrypts the push payloads for the requesting
// session, as the client sends it. Answered by
// SetPushNotificationEncryptionKeyResponse.
//
// Arguments: Int32 request id, ByteArray key.
//
// The key is a secret: its text gives only its size, and the type is kept out
// of logs by name only.
class SetPushNotificationEncryptionKeyRequest : public Request
{
public:
    // The null request: id 0, empty key.
    SetPushNotificationEncryptionKeyRequest();
    SetPushNotificationEncryptionKeyRequest(qint32 requestId, const QByteArray &encryptionKey);

    const QByteArray &encryptionKey() const { return m_encryptionKey; }

    // Both by index; otherwise "Wrong args:" (with the list's text less the
    // key) at critical level and the null request.
    static SetPushNotificationEncryptionKeyRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    QByteArray m_encryptionKey;
};

class SetPushNotificationEncryptionKeyResponse
    : public FieldlessResponse<SetPushNotificationEncryptionKeyResponse,
                               NetworkMessageType::SetPushNotificationEncryptionKeyResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
