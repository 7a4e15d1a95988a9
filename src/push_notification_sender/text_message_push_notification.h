#pragma once

#include "persistent_data_entities/session/client_type.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

// What the push sender needs to notify one mobile session of a new text
// message. Built by createTextMessagePushNotification (or by the test push),
// copied by the sender where it queues it.
class TextMessagePushNotification
{
public:
    TextMessagePushNotification(const ClientType &clientType, const QString &title, const QString &body,
                                const QString &deviceToken, qint32 badge, const QByteArray &serverId,
                                qint64 userId, qint64 roomId, qint64 textMessageId,
                                bool isClientSignedByProductionCertificate,
                                const QByteArray &pushNotificationEncryptionKey);
    TextMessagePushNotification(const TextMessagePushNotification &other);
    ~TextMessagePushNotification();

    // The recipient session's client type: it chooses the push service.
    ClientType m_clientType;
    QString m_title;
    QString m_body;
    QString m_deviceToken;
    qint32 m_badge;
    QByteArray m_serverId;
    // The recipient (not the author); -1 in a test push, as the two ids below.
    qint64 m_userId;
    qint64 m_roomId;
    qint64 m_textMessageId;
    bool m_isClientSignedByProductionCertificate;
    // Empty when the client set none.
    QByteArray m_pushNotificationEncryptionKey;
};
