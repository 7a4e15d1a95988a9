#pragma once

#include "push_notification_sender/call_push_notification.h"
#include "push_notification_sender/nudge_push_notification.h"
#include "push_notification_sender/text_message_push_notification.h"

class Engine;
class TextMessage;

// The payloads handed to the push sender, filled from the engine. They read
// the engine and nothing else: they neither send nor log, and cannot fail.
// Main thread only.
//
// A name shown is the display name of the user as the recipient may see it
// (UserSetForRequester): a recipient who may not read others' personal
// details gets the nickname or user name, never a first or last name.

// Title: the author's display name, "Unknown User" when the author is gone.
// Body: the text reduced to plain text (HTML and markdown), the raw text when
// that leaves nothing, cut to 256 UTF-16 units (never inside a surrogate
// pair), then with its mentions resolved to user names. Badge 0; the ids are
// the recipient's user id and the message's room and id.
TextMessagePushNotification createTextMessagePushNotification(const ClientType &clientType, Engine *engine,
                                                              const QString &deviceToken,
                                                              const TextMessage &textMessage,
                                                              qint64 recipientUserId,
                                                              bool isClientSignedByProductionCertificate,
                                                              const QByteArray &pushNotificationEncryptionKey);

// The caller's display name, empty when no user has the caller's id.
CallPushNotification createCallPushNotification(const ClientType &clientType, Engine *engine,
                                                const QString &deviceToken, const QByteArray &callId, qint64 roomId,
                                                qint64 callerUserId, qint64 calleeUserId,
                                                bool isClientSignedByProductionCertificate,
                                                const QByteArray &pushNotificationEncryptionKey);

// Title: the sender's display name ("Unknown User" when gone); body: that
// name followed by " is calling you".
NudgePushNotification createNudgePushNotification(const ClientType &clientType, Engine *engine,
                                                  const QString &deviceToken, const QByteArray &serverId,
                                                  qint64 senderUserId, qint64 recipientUserId, qint64 roomId,
                                                  bool isClientSignedByProductionCertificate,
                                                  const QByteArray &pushNotificationEncryptionKey);
