/*
 * A plain record of everything one nudge push needs; all fields are public and set once by the
 * constructor.
 */
#pragma once

#include "persistent_data_entities/session/client_type.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

// What the push sender needs to show one mobile session a nudge.
class NudgePushNotification
{
public:
    NudgePushNotification(const ClientType &clientType, const QString &title, const QString &body,
                          const QString &deviceToken, const QByteArray &serverId, qint64 userId, qint64 roomId,
                          bool isClientSignedByProductionCertificate,
                          const QByteArray &pushNotificationEncryptionKey);
    NudgePushNotification(const NudgePushNotification &other);
    ~NudgePushNotification();

    ClientType m_clientType;
    QString m_title;
    QString m_body;
    QString m_deviceToken;
    QByteArray m_serverId;
    // The sender of the nudge.
    qint64 m_userId;
    qint64 m_roomId;
    // Chooses the production or the sandbox APNs base for iOS sessions.
    bool m_isClientSignedByProductionCertificate;
    // Copied with the record like every other field, so each copy carries its own key bytes.
    QByteArray m_pushNotificationEncryptionKey;
};
