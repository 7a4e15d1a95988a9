#pragma once

#include "persistent_data_entities/session/client_type.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

// The extensible part of a session snapshot: what the server needs to send a
// session's push notifications after a restart.
//
// Byte form: an ArgMap that always holds all five keys: 1 Int8 client type,
// 2 String device token, 3 String VoIP device token, 4 ByteArray push
// encryption key, 5 Bool production-signed.
class UserSessionSnapshotProperties
{
public:
    UserSessionSnapshotProperties() = default;

    ClientType clientType() const { return m_clientType; }
    void setClientType(ClientType value) { m_clientType = value; }
    // The device token of the client's push notifications.
    const QString &clientDeviceToken() const { return m_clientDeviceToken; }
    void setClientDeviceToken(const QString &value) { m_clientDeviceToken = value; }
    // The device token for call pushes (an Android session's is its client
    // device token).
    const QString &voIpDeviceToken() const { return m_voIpDeviceToken; }
    void setVoIpDeviceToken(const QString &value) { m_voIpDeviceToken = value; }
    // The key with which push payloads for the session are encrypted.
    const QByteArray &pushNotificationEncryptionKey() const { return m_pushNotificationEncryptionKey; }
    void setPushNotificationEncryptionKey(const QByteArray &value) { m_pushNotificationEncryptionKey = value; }
    bool isClientSignedByProductionCertificate() const { return m_isClientSignedByProductionCertificate; }
    void setIsClientSignedByProductionCertificate(bool value) { m_isClientSignedByProductionCertificate = value; }

    // Bytes that are not an ArgMap give the defaults, silently. A missing key
    // or one of another type gives that field's default; a missing or bad
    // client type goes through ClientType::fromInt, which logs.
    [[nodiscard]] static UserSessionSnapshotProperties fromByteArray(const QByteArray &bytes);
    QByteArray toByteArray() const;

    friend bool operator==(const UserSessionSnapshotProperties &a, const UserSessionSnapshotProperties &b) = default;

private:
    ClientType m_clientType = ClientType::Unknown;
    QString m_clientDeviceToken;
    QString m_voIpDeviceToken;
    QByteArray m_pushNotificationEncryptionKey;
    bool m_isClientSignedByProductionCertificate = false;
};
