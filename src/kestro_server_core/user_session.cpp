/*
 * Implements the per-client session record. Construction derives the id hash and creation time,
 * attaches the expirer, video quality manager and remote-control keeper, and defers the first UDP
 * key to the next event-loop turn. Setters compare before assigning, so each signal marks a real
 * change. When the last connection goes, the session clears its intercom summary and settings,
 * then either stays alive or schedules its own deletion. The destructor emits its farewell, drops
 * the remote-control keeper and deletes the connections still bound to its id.
 */
#include "kestro_server_core/user_session.h"

#include "client_server_protocol/session/calculate_user_session_id_hash.h"
#include "engine/engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/remote_control_access_keeper.h"
#include "kestro_server_core/svc_video_quality_manager.h"
#include "kestro_server_core/user_session_expirer.h"
#include "persistent_data_entities/user/user.h"
#include "qtaux/qtaux_core/random/random_util.h"
#include "qtaux/qtaux_core/timers/green_timer.h"
#include "qtaux/qtaux_network/aes_crypt.h"
#include "tcp_connection/tcp_connection.h"
#include "tcp_connection/tcp_connection_pool.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QTimer>

namespace {

constexpr int kUserSessionIdSize = 32;
// One hour: 60 × 60 × 1000 = 3600000 ms between UDP key renewals.
constexpr int kUserSessionUdpCryptKeyRenewalMillis = 3600000;

UserIntercomSummary userSessionEmptyIntercomSummary(qint64 userId)
{
    // Four empty peer sets: the summary a session has before its client reports one, and again
    // after its last connection goes.
    return UserIntercomSummary(userId, IntercomPeers(), IntercomPeers(), IntercomPeers(), IntercomPeers());
}

} // namespace

UserSession::UserSession(qint64 userId, const QByteArray &userSessionId, const ClientType &clientType,
                         const QString &clientDeviceToken, const QString &voIpDeviceToken,
                         const QByteArray &pushNotificationEncryptionKey, bool isClientSignedByProductionCertificate,
                         KestroServer *server, QObject *parent)
    : QObject(parent)
    , m_userId(userId)
    , m_userSessionId(userSessionId)
    , m_userSessionIdHash(client_server_protocol::calculateUserSessionIdHash(userSessionId))
    , m_createdUtcMillis(QDateTime::currentMSecsSinceEpoch())
    , m_clientType(clientType)
    , m_isClientSignedByProductionCertificate(isClientSignedByProductionCertificate)
    , m_server(server)
    , m_userIntercomSummary(userSessionEmptyIntercomSummary(userId))
    , m_clientDeviceToken(clientDeviceToken)
    , m_voIpDeviceToken(voIpDeviceToken)
    , m_pushNotificationEncryptionKey(pushNotificationEncryptionKey)
{
    m_userSessionExpirer = new UserSessionExpirer(this);
    m_svcVideoQualityManager = new SvcVideoQualityManager(this);
    // Unlike the two objects above, this one gets no Qt parent, so the destructor deletes it
    // explicitly.
    m_remoteControlAccessKeeper = new RemoteControlAccessKeeper(server, m_userSessionId);
    // Bound to the session: a session gone before the next turn never makes a key.
    QTimer::singleShot(0, this, &UserSession::regenerateUdpCryptKey);
    qDebug() << "UserSession created (userId: " << m_userId << ")";
}

UserSession::~UserSession()
{
    // Emitted first, while every member is intact, so listeners, the pool among them, can still
    // read the id, hash and user id.
    emit isAboutToBeDestroyed(this);
    // Its grants were withdrawn during the signal above.
    delete m_remoteControlAccessKeeper;
    m_remoteControlAccessKeeper = nullptr;

    // The session has left the pool by now, so these deletions do not come
    // back to it as a last connection going.
    const TcpConnectionList connections = m_server->tcpConnectionPool()->connectionsByUserSessionId(m_userSessionId);
    // The list is taken before any deletion, so qDeleteAll works on a fixed snapshot rather than a
    // list that changes as connections go.
    qDeleteAll(connections);

    // The user name is quoted with escaping, so no name can forge a log line.
    const User user = m_server->engine()->userEngine()->findUserByUserId(m_userId);
    QDebug line = qDebug().nospace();
    line << "UserSession destroyed for user " << user.userName();
    // From here on noquote: the client type name is printed raw, after the quoted user name.
    line.noquote() << " (" << m_clientType.name() << ")";
}

QByteArray UserSession::generateUserSessionId()
{
    return RandomUtil::randomBytes(kUserSessionIdSize);
}

qint64 UserSession::expiryIntervalInMillis(const ClientType &clientType, const KestroServerSettings &settings)
{
    switch (clientType.value()) {
    case ClientType::Web:
        // The settings hold seconds, and widening to qint64 before multiplying keeps large
        // time-outs from overflowing int. For example, 3000000 s gives 3000000000 ms.
        return qint64(settings.webApiSessionTimeout()) * 1000;
    case ClientType::Android:
    case ClientType::iOS:
        return qint64(settings.mobileSessionTimeout()) * 1000;
    default:
        // -1 is the value UserSessionExpirer checks to decide that no timer is created.
        return -1;
    }
}

void UserSession::setUserSessionSettings(const UserSessionSettings &userSessionSettings)
{
    // Identical settings are ignored, so downstream listeners such as the UDP processor's echo
    // flag are not sent them again.
    if (m_userSessionSettings == userSessionSettings) {
        return;
    }
    m_userSessionSettings = userSessionSettings;
    emit userSessionSettingsChanged(this);
}

void UserSession::setIdle(bool isIdle)
{
    if (m_isIdle == isIdle) {
        return;
    }
    m_isIdle = isIdle;
    // Unlike most signals here it carries no session; the pool recovers it from sender().
    emit idleStateChanged();
}

void UserSession::setUserIntercomSummary(const UserIntercomSummary &userIntercomSummary)
{
    if (m_userIntercomSummary == userIntercomSummary) {
        return;
    }
    m_userIntercomSummary = userIntercomSummary;
    // Also sessionless, like idleStateChanged; the pool adds the session via sender().
    emit userIntercomSummaryChanged();
}

void UserSession::setVoIpDeviceToken(const QString &voIpDeviceToken)
{
    if (m_voIpDeviceToken == voIpDeviceToken) {
        return;
    }
    m_voIpDeviceToken = voIpDeviceToken;
    emit voIpDeviceTokenChanged(this);
}

void UserSession::setPushNotificationEncryptionKey(const QByteArray &pushNotificationEncryptionKey)
{
    if (m_pushNotificationEncryptionKey == pushNotificationEncryptionKey) {
        return;
    }
    m_pushNotificationEncryptionKey = pushNotificationEncryptionKey;
    emit pushNotificationEncryptionKeyChanged(this);
}

const QString &UserSession::callPushDeviceToken() const
{
    return m_clientType == ClientType::Android ? m_clientDeviceToken : m_voIpDeviceToken;
}

UserSessionInfo UserSession::toUserSessionInfo() const
{
    quint32 clientIpV4Address = 0;
    const TcpConnectionList connections = m_server->tcpConnectionPool()->connectionsByUserSessionId(m_userSessionId);
    // Without a connection the address stays 0; with several, only the first in the pool's list is
    // used.
    if (!connections.isEmpty()) {
        bool isIpV4 = false;
        const quint32 address = connections.first()->peerAddress().toIPv4Address(&isIpV4);
        // A peer address that does not convert to IPv4 leaves the value at 0.
        if (isIpV4) {
            clientIpV4Address = address;
        }
    }
    return UserSessionInfo(m_userSessionIdHash, m_createdUtcMillis, clientIpV4Address, m_clientType);
}

void UserSession::onLastTcpConnectionForThisSessionIsAboutToBeDestroyed()
{
    // Summary and settings are reset and announced before the session's fate is decided, so
    // listeners see the client fall silent even when the session survives.
    const UserIntercomSummary emptySummary = userSessionEmptyIntercomSummary(m_userId);
    if (m_userIntercomSummary != emptySummary) {
        m_userIntercomSummary = emptySummary;
        emit userIntercomSummaryChanged();
    }
    const UserSessionSettings nullSettings;
    if (m_userSessionSettings != nullSettings) {
        m_userSessionSettings = nullSettings;
        emit userSessionSettingsChanged(this);
    }
    // A mobile session with a device token survives and is left to its expirer. Every other
    // session, including a mobile one without a token, is deleted on a later event-loop pass.
    if (m_clientType.isMobile() && !m_clientDeviceToken.isEmpty()) {
        // Waits, unconnected, for the client to re-attach, for its expiry,
        // a logout or a deletion.
        m_pingTimes.clear();
        return;
    }
    qDebug() << "The" << m_clientType.name()
             << "client UserSession will be deleted because the last TcpConnection with the client was destroyed.";
    // deleteLater rather than delete: the caller is still inside the pool's handling of the
    // connection that is about to be destroyed.
    deleteLater();
}

void UserSession::regenerateUdpCryptKey()
{
    m_udpCryptKey = AesCrypt::generateKey();
    // The timer is created lazily with the first key, so a session deleted before its first
    // event-loop turn never allocates one.
    if (!m_udpCryptKeyRenewalTimer) {
        m_udpCryptKeyRenewalTimer = new GreenTimer(this);
        m_udpCryptKeyRenewalTimer->setObjectName(QStringLiteral("udpCryptKeyRenewalTimer"));
        m_udpCryptKeyRenewalTimer->setSingleShot(true);
        connect(m_udpCryptKeyRenewalTimer, &GreenTimer::timeout, this, &UserSession::regenerateUdpCryptKey);
    }
    // Restarting here means each key lives a full hour, whether the timer or the constructor's
    // deferred call made it.
    m_udpCryptKeyRenewalTimer->start(kUserSessionUdpCryptKeyRenewalMillis);
    // Emitted after the key and timer are set, so a listener reading udpCryptKey() gets the new
    // key.
    emit udpCryptKeyChanged(this);
}
