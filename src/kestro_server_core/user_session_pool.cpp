#include "kestro_server_core/user_session_pool.h"

#include "engine/engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_expirer.h"
#include "tcp_connection/tcp_connection.h"
#include "tcp_connection/tcp_connection_pool.h"

#include <QtCore/QDebug>
#include <QtCore/QSet>
#include <QtCore/QTimer>

UserSessionPool::UserSessionPool(KestroServer *server)
    : QObject(server)
    , m_server(server)
{
    connect(m_server->tcpConnectionPool(), &TcpConnectionPool::connectionIsAboutToBeDestroyed, this,
            &UserSessionPool::onConnectionIsAboutToBeDestroyed);
}

// The sessions are deleted by the Qt teardown, after every connection of the
// pool (to its listeners and from its sessions) has been cut: sessions that
// end with the server reach nobody.
UserSessionPool::~UserSessionPool() = default;

UserSession *UserSessionPool::createUserSession(qint64 userId, const QByteArray &userSessionId,
                                                const ClientType &clientType, const QString &clientDeviceToken,
                                                const QString &voIpDeviceToken,
                                                const QByteArray &pushNotificationEncryptionKey,
                                                bool isClientSignedByProductionCertificate)
{
    return addUserSession(new UserSession(userId, userSessionId, clientType, clientDeviceToken, voIpDeviceToken,
                                          pushNotificationEncryptionKey, isClientSignedByProductionCertificate,
                                          m_server, this));
}

UserSession *UserSessionPool::createUserSession(qint64 userId, const QByteArray &userSessionId,
                                                const ClientType &clientType, const QString &clientDeviceToken,
                                                const QString &voIpDeviceToken,
                                                const QByteArray &pushNotificationEncryptionKey,
                                                bool isClientSignedByProductionCertificate,
                                                qint64 lastAccessedByClientUtcMillis)
{
    auto *userSession = new UserSession(userId, userSessionId, clientType, clientDeviceToken, voIpDeviceToken,
                                        pushNotificationEncryptionKey, isClientSignedByProductionCertificate,
                                        m_server, this);
    userSession->userSessionExpirer()->restoreLastAccessedByClientUtcMillis(lastAccessedByClientUtcMillis);
    return addUserSession(userSession);
}

UserSession *UserSessionPool::findUserSessionByUserSessionId(const QByteArray &userSessionId) const
{
    return m_userSessionsByUserSessionId.value(userSessionId, nullptr);
}

UserSession *UserSessionPool::findUserSessionByUserSessionIdHash(const QByteArray &userSessionIdHash) const
{
    return m_userSessionsByUserSessionIdHash.value(userSessionIdHash, nullptr);
}

QList<UserSession *> UserSessionPool::userSessionsByUserId(qint64 userId) const
{
    return m_userSessionsByUserId.values(userId);
}

QList<UserSession *> UserSessionPool::userSessionsByUserIds(const QList<qint64> &userIds) const
{
    QList<UserSession *> result;
    for (qint64 userId : userIds) {
        result.append(userSessionsByUserId(userId));
    }
    return result;
}

QList<UserSession *> UserSessionPool::userSessionsByRoomIds(const QList<qint64> &roomIds) const
{
    QList<UserSession *> result;
    QSet<UserSession *> listed;
    for (qint64 roomId : roomIds) {
        const FlatSet<qint64> memberUserIds = m_server->engine()->userEngine()->userIdsByRoomId(roomId);
        for (qint64 userId : memberUserIds.values()) {
            for (UserSession *userSession : userSessionsByUserId(userId)) {
                if (!listed.contains(userSession)) {
                    listed.insert(userSession);
                    result.append(userSession);
                }
            }
        }
    }
    return result;
}

QList<UserSession *> UserSessionPool::allUserSessions() const
{
    return m_userSessionsByUserSessionId.values();
}

int UserSessionPool::webUserSessionCount(qint64 userId) const
{
    const auto it = m_webUserSessionsByUserId.constFind(userId);
    return it == m_webUserSessionsByUserId.constEnd() ? 0 : int(it.value().size());
}

int UserSessionPool::mobileUserSessionCount(qint64 userId) const
{
    const auto it = m_mobileUserSessionsByUserId.constFind(userId);
    return it == m_mobileUserSessionsByUserId.constEnd() ? 0 : int(it.value().size());
}

QList<UserSession *> UserSessionPool::userSessionsCreatedAfter(quint64 creationSerial) const
{
    QList<UserSession *> result;
    for (auto it = m_userSessionsByCreationSerial.upperBound(creationSerial);
         it != m_userSessionsByCreationSerial.end(); ++it) {
        result.append(it.value());
    }
    return result;
}

QHash<qint64, QList<UserSession *>> *UserSessionPool::boundedUserSessions(const ClientType &clientType)
{
    if (clientType == ClientType::Web) {
        return &m_webUserSessionsByUserId;
    }
    return clientType.isMobile() ? &m_mobileUserSessionsByUserId : nullptr;
}

void UserSessionPool::endUserSessionsPastBound(QList<UserSession *> *list, int bound)
{
    QList<UserSession *> &sessions = *list;
    while (sessions.size() >= bound) {
        // Oldest first, so a tie goes to the session made first.
        qsizetype leastRecent = 0;
        for (qsizetype i = 1; i < sessions.size(); ++i) {
            if (sessions.at(i)->userSessionExpirer()->lastAccessedByClientUtcMillis()
                < sessions.at(leastRecent)->userSessionExpirer()->lastAccessedByClientUtcMillis()) {
                leastRecent = i;
            }
        }
        UserSession *ending = sessions.takeAt(leastRecent);
        qDebug() << "The least recently used" << ending->clientType().name() << "UserSession of user"
                 << ending->userId() << "ends: a new one would pass the bound of" << bound;
        // As a logout: after the current pass, so that what it committed still
        // reaches the session's clients before the session goes.
        auto *timer = new QTimer(ending);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, ending, &QObject::deleteLater);
        timer->start(0);
    }
}

UserSession *UserSessionPool::addUserSession(UserSession *userSession)
{
    if (QHash<qint64, QList<UserSession *>> *bounded = boundedUserSessions(userSession->clientType())) {
        QList<UserSession *> &sessions = (*bounded)[userSession->userId()];
        endUserSessionsPastBound(&sessions,
                                 userSession->clientType() == ClientType::Web ? kMaxWebUserSessionsPerUser
                                                                              : kMaxMobileUserSessionsPerUser);
        sessions.append(userSession);
    }
    userSession->m_creationSerial = ++m_lastCreationSerial;
    m_userSessionsByCreationSerial.insert(userSession->m_creationSerial, userSession);
    m_userSessionsByUserSessionId.insert(userSession->userSessionId(), userSession);
    m_userSessionsByUserSessionIdHash.insert(userSession->userSessionIdHash(), userSession);
    m_userSessionsByUserId.insert(userSession->userId(), userSession);

    connect(userSession, &UserSession::isAboutToBeDestroyed, this, &UserSessionPool::onUserSessionIsAboutToBeDestroyed);
    connect(userSession, &UserSession::idleStateChanged, this, &UserSessionPool::onUserSessionIdleStateChanged);
    connect(userSession, &UserSession::userIntercomSummaryChanged, this,
            &UserSessionPool::onUserSessionUserIntercomSummaryChanged);
    connect(userSession, &UserSession::userSessionSettingsChanged, this,
            &UserSessionPool::userSessionClientSettingsChanged);
    connect(userSession, &UserSession::udpCryptKeyChanged, this, &UserSessionPool::userSessionUdpCryptKeyChanged);
    connect(userSession, &UserSession::clientDeviceTokenChanged, this,
            &UserSessionPool::userSessionClientDeviceTokenChanged);
    connect(userSession, &UserSession::voIpDeviceTokenChanged, this,
            &UserSessionPool::userSessionVoIpDeviceTokenChanged);
    connect(userSession, &UserSession::pushNotificationEncryptionKeyChanged, this,
            &UserSessionPool::userSessionPushNotificationEncryptionKeyChanged);

    emit userSessionCreated(userSession);
    return userSession;
}

void UserSessionPool::onUserSessionIsAboutToBeDestroyed(UserSession *userSession)
{
    // Still in every index: listeners can read and find it.
    emit userSessionIsAboutToBeDestroyed(userSession);
    m_userSessionsByUserSessionId.remove(userSession->userSessionId());
    m_userSessionsByUserSessionIdHash.remove(userSession->userSessionIdHash());
    m_userSessionsByUserId.remove(userSession->userId(), userSession);
    m_userSessionsByCreationSerial.remove(userSession->creationSerial());
    if (QHash<qint64, QList<UserSession *>> *bounded = boundedUserSessions(userSession->clientType())) {
        const auto it = bounded->find(userSession->userId());
        if (it != bounded->end()) {
            it.value().removeOne(userSession);
            if (it.value().isEmpty()) {
                bounded->erase(it);
            }
        }
    }
}

void UserSessionPool::onUserSessionIdleStateChanged()
{
    emit userSessionIdleStateChanged(static_cast<UserSession *>(sender()));
}

void UserSessionPool::onUserSessionUserIntercomSummaryChanged()
{
    emit userSessionUserIntercomSummaryChanged(static_cast<UserSession *>(sender()));
}

void UserSessionPool::onConnectionIsAboutToBeDestroyed(TcpConnection *connection)
{
    const QByteArray &userSessionId = connection->userSessionId();
    if (userSessionId.isEmpty()) {
        return;
    }
    // The dying connection is still registered in the connection pool.
    if (m_server->tcpConnectionPool()->connectionsByUserSessionId(userSessionId).size() != 1) {
        return;
    }
    UserSession *userSession = findUserSessionByUserSessionId(userSessionId);
    if (!userSession) {
        return;
    }
    emit lastConnectionForUserSessionIsAboutToBeDestroyed(userSession);
    userSession->onLastTcpConnectionForThisSessionIsAboutToBeDestroyed();
}
