#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SET_PUSH_NOTIFICATION_ENCRYPTION_KEY_REQUEST_FIELDS(F) \
    F(encryptionKey, SecretBytesShownAsSize)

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
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SetPushNotificationEncryptionKeyRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_SET_PUSH_NOTIFICATION_ENCRYPTION_KEY_REQUEST_FIELDS)
};

class SetPushNotificationEncryptionKeyResponse
    : public FieldlessResponse<SetPushNotificationEncryptionKeyResponse,
                               NetworkMessageType::SetPushNotificationEncryptionKeyResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
