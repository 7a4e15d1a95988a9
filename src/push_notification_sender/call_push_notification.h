#pragma once

#include "persistent_data_entities/session/client_type.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

// What the push sender needs to ring one mobile session of the callee.
class CallPushNotification
{
public:
    CallPushNotification(const ClientType &clientType, const QByteArray &callId, const QByteArray &serverId,
                         const QString &deviceToken, const QString &callerUserName, qint64 callerUserId,
                         qint64 calleeUserId, qint64 roomId, bool isClientSignedByProductionCertificate,
                         const QByteArray &pushNotificationEncryptionKey);
    CallPushNotification(const CallPushNotification &other);
    ~CallPushNotification();

    ClientType m_clientType;
    QByteArray m_callId;
    QByteArray m_serverId;
    QString m_deviceToken;
    // Empty when no user has the caller's id.
    QString m_callerUserName;
    qint64 m_callerUserId;
    qint64 m_calleeUserId;
    qint64 m_roomId;
    bool m_isClientSignedByProductionCertificate;
    QByteArray m_pushNotificationEncryptionKey;
};
