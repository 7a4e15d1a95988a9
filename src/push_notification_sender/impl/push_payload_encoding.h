#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

class CallPushNotification;

namespace push_notification_sender_impl {

// The value forms shared by the APNs and FCM payloads. Main thread only.

// Compact JSON of the object (keys ascending), encrypted with AesCrypt under
// the key (16-byte IV, then AES-256-CTR ciphertext), in standard Base64. A key
// that is not 32 bytes gives "" (AesCrypt logs why); the caller still sends.
QString encryptPushPayload(const QJsonObject &payload, const QByteArray &key);

// The server id's bytes as lower-case hex digits (32 for the 16-byte id).
QString serverIdText(const QByteArray &serverId);

// A 16-byte call id as lower-case UUID text without braces (RFC 4122 byte
// order); any other length gives the all-zero UUID.
QString callIdText(const QByteArray &callId);

// Decimal text of an id, "-1" included.
QString idText(qint64 id);

// A call's server, call, caller, callee and room ids under their own names,
// as the encrypted call payloads carry them.
QJsonObject callIds(const CallPushNotification &notification);

// A call in the clear: "callkit.messageType" "incoming-call" and the ids with
// the "callkit." prefix, plus "callkit.callerUserName" when the name is known.
QJsonObject callKitFields(const CallPushNotification &notification);

} // namespace push_notification_sender_impl
