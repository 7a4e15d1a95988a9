/*
 * Owns every session and indexes it by id, id hash, user id and creation serial. Per-user lists of
 * Web and mobile sessions enforce a per-user bound. addUserSession fills the indexes, forwards the
 * session's signals as the pool's own and announces it. removeFromLookups undoes that, reached
 * from endUserSessions (ended now, deleted after a delay) or from the session's destructor signal.
 * m_isEnded guards both paths, so each session gets one userSessionEnded. Connection teardown is
 * watched so a session hears when its last connection is going.
 */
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
    // Connection teardown is how the pool detects that a session is losing its last connection.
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
    // The pool is the Qt parent, so a session not ended earlier is deleted with the pool.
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
    // Restored before addUserSession announces the session, so every userSessionCreated listener
    // already sees the stored access time and a timer shortened to what remains.
    userSession->userSessionExpirer()->restoreLastAccessedByClientUtcMillis(lastAccessedByClientUtcMillis);
    return addUserSession(userSession);
}

UserSession *UserSessionPool::findUserSessionByUserSessionId(const QByteArray &userSessionId) const
{
    // An ended session has left this index, so it is not found even while its object still lives.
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
        // No de-duplication: a user id listed twice yields its sessions twice.
        result.append(userSessionsByUserId(userId));
    }
    return result;
}

QList<UserSession *> UserSessionPool::userSessionsByRoomIds(const QList<qint64> &roomIds) const
{
    QList<UserSession *> result;
    // listed keeps each session once when its user belongs to several of the given rooms; result
    // keeps first-seen order.
    QSet<UserSession *> listed;
    for (qint64 roomId : roomIds) {
        // Membership is read from the engine at call time; the pool keeps no room state of its
        // own.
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
    // A missing key means no bounded sessions, because removeFromLookups erases a user's entry
    // when its list empties.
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
    // upperBound skips the given serial itself: passing 5 returns serials 6 onward in ascending
    // order, so a caller can pass the last serial it has seen.
    for (auto it = m_userSessionsByCreationSerial.upperBound(creationSerial);
         it != m_userSessionsByCreationSerial.end(); ++it) {
        result.append(it.value());
    }
    return result;
}

QHash<qint64, QList<UserSession *>> *UserSessionPool::boundedUserSessions(const ClientType &clientType)
{
    // Only Web and mobile sessions are bounded; any other client type gets nullptr and no per-user
    // list.
    if (clientType == ClientType::Web) {
        return &m_webUserSessionsByUserId;
    }
    return clientType.isMobile() ? &m_mobileUserSessionsByUserId : nullptr;
}

void UserSessionPool::endUserSessionsPastBound(QHash<qint64, QList<UserSession *>> *bounded, qint64 userId, int bound)
{
    for (;;) {
        const auto it = bounded->constFind(userId);
        // bound is the count at which one must go: with a bound of 3 and 3 listed, one ends so the
        // new session makes 3. Each pass ends one, until fewer than bound remain.
        if (it == bounded->constEnd() || it.value().size() < bound) {
            return;
        }
        const QList<UserSession *> &sessions = it.value();
        // Oldest first, so a tie goes to the session made first.
        UserSession *leastRecent = sessions.first();
        for (UserSession *session : sessions) {
            if (session->userSessionExpirer()->lastAccessedByClientUtcMillis()
                < leastRecent->userSessionExpirer()->lastAccessedByClientUtcMillis()) {
                leastRecent = session;
            }
        }
        qDebug() << "The least recently used" << leastRecent->clientType().name() << "UserSession of user"
                 << leastRecent->userId() << "ends: a new one would pass the bound of" << bound;
        // As a logout: ended now, closed after the current pass.
        endUserSession(leastRecent, 0);
    }
}

void UserSessionPool::endUserSessions(const QList<UserSession *> &userSessions, int closeAfterMillis)
{
    QList<UserSession *> ending;
    for (UserSession *userSession : userSessions) {
        // An already ended session gets a further deletion timer but is neither removed again nor
        // announced again.
        if (!userSession->m_isEnded) {
            userSession->m_isEnded = true;
            removeFromLookups(userSession);
            ending.append(userSession);
        }
        // The timer is the session's child, so it goes with the session if something else deletes
        // it first; even a zero delay waits for a later event-loop pass.
        auto *timer = new QTimer(userSession);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, userSession, &QObject::deleteLater);
        timer->start(closeAfterMillis);
    }
    // The listeners see every session of the batch gone, so that none of
    // them is told of another that ends with it.
    for (UserSession *userSession : ending) {
        emit userSessionEnded(userSession);
    }
}

void UserSessionPool::endUserSession(UserSession *userSession, int closeAfterMillis)
{
    endUserSessions({userSession}, closeAfterMillis);
}

void UserSessionPool::removeFromLookups(UserSession *userSession)
{
    // The stored pointer is compared before erasing, so an entry under the same key that points to
    // another session is kept.
    const auto removeIfSame = [userSession](QHash<QByteArray, UserSession *> *index, const QByteArray &key) {
        const auto it = index->find(key);
        if (it != index->end() && it.value() == userSession) {
            index->erase(it);
        }
    };
    removeIfSame(&m_userSessionsByUserSessionId, userSession->userSessionId());
    removeIfSame(&m_userSessionsByUserSessionIdHash, userSession->userSessionIdHash());
    // remove(key, value) takes out only this session and leaves the user's others.
    m_userSessionsByUserId.remove(userSession->userId(), userSession);
    // Serials come from a counter that only grows, so removing by key alone takes out exactly this
    // session.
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

UserSession *UserSessionPool::addUserSession(UserSession *userSession)
{
    if (QHash<qint64, QList<UserSession *>> *bounded = boundedUserSessions(userSession->clientType())) {
        // Runs before the new session is listed, so it is never a candidate itself and the count
        // compared with the bound excludes it.
        endUserSessionsPastBound(bounded, userSession->userId(),
                                 userSession->clientType() == ClientType::Web ? kMaxWebUserSessionsPerUser
                                                                              : kMaxMobileUserSessionsPerUser);
        (*bounded)[userSession->userId()].append(userSession);
    }
    // Pre-increment hands out one past the last serial, set before any index or listener sees the
    // session.
    userSession->m_creationSerial = ++m_lastCreationSerial;
    m_userSessionsByCreationSerial.insert(userSession->m_creationSerial, userSession);
    m_userSessionsByUserSessionId.insert(userSession->userSessionId(), userSession);
    m_userSessionsByUserSessionIdHash.insert(userSession->userSessionIdHash(), userSession);
    m_userSessionsByUserId.insert(userSession->userId(), userSession);

    // The pool handles this signal itself, so a session still in the lookups is removed during its
    // destructor.
    connect(userSession, &UserSession::isAboutToBeDestroyed, this, &UserSessionPool::onUserSessionIsAboutToBeDestroyed);
    // Idle and intercom signals carry no session, so they go through slots that add sender(); the
    // rest are forwarded signal to signal.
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

    // Emitted last, once every index finds the session and its signals reach the pool.
    emit userSessionCreated(userSession);
    return userSession;
}

void UserSessionPool::onUserSessionIsAboutToBeDestroyed(UserSession *userSession)
{
    // A session that ends by going (expiry, its last connection) ends here.
    if (!userSession->m_isEnded) {
        userSession->m_isEnded = true;
        removeFromLookups(userSession);
        emit userSessionEnded(userSession);
    }
    // Emitted for every session, whether it ended earlier or here, and after userSessionEnded when
    // both fire.
    emit userSessionIsAboutToBeDestroyed(userSession);
}

void UserSessionPool::onUserSessionIdleStateChanged()
{
    // sender() is a UserSession here because addUserSession connects this slot only to sessions.
    emit userSessionIdleStateChanged(static_cast<UserSession *>(sender()));
}

void UserSessionPool::onUserSessionUserIntercomSummaryChanged()
{
    emit userSessionUserIntercomSummaryChanged(static_cast<UserSession *>(sender()));
}

void UserSessionPool::onConnectionIsAboutToBeDestroyed(TcpConnection *connection)
{
    const QByteArray &userSessionId = connection->userSessionId();
    // A connection never bound to a session has an empty id and concerns no session.
    if (userSessionId.isEmpty()) {
        return;
    }
    // The dying connection is still registered in the connection pool.
    if (m_server->tcpConnectionPool()->connectionsByUserSessionId(userSessionId).size() != 1) {
        // Any count other than 1 means this is not the last connection; with 2, the session keeps
        // one after this one goes.
        return;
    }
    UserSession *userSession = findUserSessionByUserSessionId(userSessionId);
    // The session may have ended already: its id has left the lookups, so nothing is emitted for
    // it.
    if (!userSession) {
        return;
    }
    // The pool's listeners hear first; then the session resets its summary and settings and may
    // deleteLater() itself.
    emit lastConnectionForUserSessionIsAboutToBeDestroyed(userSession);
    userSession->onLastTcpConnectionForThisSessionIsAboutToBeDestroyed();
}
