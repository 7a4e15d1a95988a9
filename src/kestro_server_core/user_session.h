#pragma once

#include "persistent_data_entities/intercom/user_intercom_summary.h"
#include "persistent_data_entities/ping/ping_time_list.h"
#include "persistent_data_entities/session/client_type.h"
#include "persistent_data_entities/session/user_session_info.h"
#include "persistent_data_entities/session/user_session_settings.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>

class GreenTimer;
class KestroServer;
class KestroServerSettings;
class RemoteControlAccessKeeper;
class SvcVideoQualityManager;
class UserSessionExpirer;

// The server's record of one logged-in client installation: its user, client
// type, the random 32-byte id the client presents to re-attach, the push
// tokens and keys, the client's session settings, its idle flag, intercom
// summary, recent ping times and the key of its UDP datagrams.
//
// Made only by UserSessionPool::createUserSession, which owns it (Qt parent)
// and re-emits its signals: other parts listen to the pool, never to a
// session. A session ends by deleteLater (expiry, last connection gone,
// logout, deletion); its destructor closes every connection bound to it.
// Connections are bound to a session by its id in the connection pool; the
// session itself does not store whether it is connected.
//
// Main thread only. Every setter emits its signal only when the value really
// changes.
class UserSession : public QObject
{
    Q_OBJECT

public:
    UserSession(qint64 userId, const QByteArray &userSessionId, const ClientType &clientType,
                const QString &clientDeviceToken, const QString &voIpDeviceToken,
                const QByteArray &pushNotificationEncryptionKey, bool isClientSignedByProductionCertificate,
                KestroServer *server, QObject *parent);
    // Emits isAboutToBeDestroyed while still complete, then deletes every
    // connection bound to the session id (which closes them).
    ~UserSession() override;

    // 32 random bytes: the id of a new session.
    static QByteArray generateUserSessionId();
    // The time-out of a client type in milliseconds, formed in 64 bits: Web
    // webApiSessionTimeout s, Android and iOS mobileSessionTimeout s; -1 (never)
    // for every other type.
    static qint64 expiryIntervalInMillis(const ClientType &clientType, const KestroServerSettings &settings);

    qint64 userId() const { return m_userId; }
    const QByteArray &userSessionId() const { return m_userSessionId; }
    // The first 16 bytes of the SHA-1 of the id: the session's public name.
    const QByteArray &userSessionIdHash() const { return m_userSessionIdHash; }
    qint64 createdUtcMillis() const { return m_createdUtcMillis; }
    // The pool's count of sessions made when this one was added (from 1): a
    // session made later has a larger one.
    quint64 creationSerial() const { return m_creationSerial; }
    const ClientType &clientType() const { return m_clientType; }
    bool isClientSignedByProductionCertificate() const { return m_isClientSignedByProductionCertificate; }
    KestroServer *server() const { return m_server; }

    UserSessionExpirer *userSessionExpirer() const { return m_userSessionExpirer; }
    // The layers of scalable video this session receives from each sender.
    SvcVideoQualityManager *svcVideoQualityManager() const { return m_svcVideoQualityManager; }
    // The remote-control grants of this session's shared screen.
    RemoteControlAccessKeeper *remoteControlAccessKeeper() const { return m_remoteControlAccessKeeper; }

    const UserSessionSettings &userSessionSettings() const { return m_userSessionSettings; }
    void setUserSessionSettings(const UserSessionSettings &userSessionSettings);

    bool isIdle() const { return m_isIdle; }
    void setIdle(bool isIdle);

    // Set when the user's sign-in is withdrawn (a status other than Active, a
    // new name or password): from then on the session serves no request of
    // its client and is handed to no new login, though it lives on for a
    // moment so that what the change sends can still reach the client.
    // Never cleared.
    bool isSignInRevoked() const { return m_isSignInRevoked; }
    void revokeSignIn() { m_isSignInRevoked = true; }

    // Set by UserSessionPool::endUserSession, or at the latest when the
    // session is destroyed: the session has left the pool's lookups, so it
    // gets no event, datagram or push and serves no request, though its
    // connections may close a moment later. Never cleared.
    bool isEnded() const { return m_isEnded; }

    const UserIntercomSummary &userIntercomSummary() const { return m_userIntercomSummary; }
    void setUserIntercomSummary(const UserIntercomSummary &userIntercomSummary);

    // The latest round-trip times the client reported, oldest first, at most 64.
    const PingTimeList &pingTimes() const { return m_pingTimes; }
    PingTimeList &pingTimes() { return m_pingTimes; }
    void addPingTime(int roundTripMillis) { m_pingTimes.addPingTime(roundTripMillis); }

    const QString &clientDeviceToken() const { return m_clientDeviceToken; }

    const QString &voIpDeviceToken() const { return m_voIpDeviceToken; }
    void setVoIpDeviceToken(const QString &voIpDeviceToken);

    const QByteArray &pushNotificationEncryptionKey() const { return m_pushNotificationEncryptionKey; }
    void setPushNotificationEncryptionKey(const QByteArray &pushNotificationEncryptionKey);

    // Empty until the first event-loop turn after construction, then 32
    // bytes, renewed every hour.
    const QByteArray &udpCryptKey() const { return m_udpCryptKey; }

    // The token for call pushes: the client device token of an Android
    // session, the VoIP device token of any other.
    const QString &callPushDeviceToken() const;

    // Hash, created time, IPv4 address of the session's newest connection (0
    // without one or for a non-IPv4 peer), client type.
    UserSessionInfo toUserSessionInfo() const;

    // Called by the pool when the only connection still bound to the session
    // is about to go: empties the intercom summary, nulls the settings, then
    // keeps a mobile session with a device token (ping times cleared) and
    // deleteLater()s any other.
    void onLastTcpConnectionForThisSessionIsAboutToBeDestroyed();

signals:
    void isAboutToBeDestroyed(UserSession *userSession);
    void idleStateChanged();
    void userIntercomSummaryChanged();
    void userSessionSettingsChanged(UserSession *userSession);
    void udpCryptKeyChanged(UserSession *userSession);
    // Declared for listeners; the client device token never changes.
    void clientDeviceTokenChanged(UserSession *userSession);
    void voIpDeviceTokenChanged(UserSession *userSession);
    void pushNotificationEncryptionKeyChanged(UserSession *userSession);

private:
    friend class UserSessionPool;

    // Replaces the UDP key, arms the next renewal in an hour, announces it.
    void regenerateUdpCryptKey();

    const qint64 m_userId;
    const QByteArray m_userSessionId;
    const QByteArray m_userSessionIdHash;
    const qint64 m_createdUtcMillis;
    // Set by the pool before anybody hears of the session.
    quint64 m_creationSerial = 0;
    const ClientType m_clientType;
    const bool m_isClientSignedByProductionCertificate;
    KestroServer *const m_server;
    UserSessionExpirer *m_userSessionExpirer = nullptr;
    SvcVideoQualityManager *m_svcVideoQualityManager = nullptr;
    RemoteControlAccessKeeper *m_remoteControlAccessKeeper = nullptr;
    UserSessionSettings m_userSessionSettings;
    bool m_isIdle = false;
    bool m_isSignInRevoked = false;
    bool m_isEnded = false;
    UserIntercomSummary m_userIntercomSummary;
    PingTimeList m_pingTimes;
    const QString m_clientDeviceToken;
    QString m_voIpDeviceToken;
    QByteArray m_pushNotificationEncryptionKey;
    QByteArray m_udpCryptKey;
    // Single-shot, an hour; null until the first key.
    GreenTimer *m_udpCryptKeyRenewalTimer = nullptr;
};
