/*
 * Keeps the stored session snapshots in step with the live sessions of the pool, and recreates
 * sessions from them after a restart. The constructor wires pool signals so that a created
 * session, or a changed device token, VoIP token or push encryption key, rewrites that session's
 * snapshot, and an ended session deletes its own. A timer rewrites the whole table every minute.
 * Restoring runs once, on the first event-loop turn, and relies on the creation signal to write
 * each recreated session back into the table that taking the snapshots emptied.
 */
#include "kestro_server_core/user_session_preserver.h"

#include "engine/engine.h"
#include "engine/user_session_snapshot_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_expirer.h"
#include "kestro_server_core/user_session_pool.h"
#include "qtaux/qtaux_core/timers/green_timer.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QTimer>

namespace {

// Period of the full rewrite. Between rewrites, the per-session signals keep single snapshots
// current.
constexpr qint64 kUserSessionPreserverSaveIntervalMillis = 60000;

} // namespace

UserSessionPreserver::UserSessionPreserver(KestroServer *server)
    : QObject(server)
    , m_server(server)
    , m_saveTimer(new GreenTimer(this))
{
    UserSessionPool *userSessionPool = m_server->userSessionPool();
    connect(userSessionPool, &UserSessionPool::userSessionCreated, this,
            &UserSessionPreserver::saveUserSessionSnapshot);
    connect(userSessionPool, &UserSessionPool::userSessionClientDeviceTokenChanged, this,
            &UserSessionPreserver::saveUserSessionSnapshot);
    connect(userSessionPool, &UserSessionPool::userSessionVoIpDeviceTokenChanged, this,
            &UserSessionPreserver::saveUserSessionSnapshot);
    connect(userSessionPool, &UserSessionPool::userSessionPushNotificationEncryptionKeyChanged, this,
            &UserSessionPreserver::saveUserSessionSnapshot);
    // At the end, not when the session goes: an answer that reports the end
    // leaves after this deletion is committed.
    connect(userSessionPool, &UserSessionPool::userSessionEnded, this,
            &UserSessionPreserver::deleteUserSessionSnapshot);

    connect(m_saveTimer, &GreenTimer::timeout, this, &UserSessionPreserver::saveAllUserSessionSnapshots);
    m_saveTimer->start(kUserSessionPreserverSaveIntervalMillis);

    QTimer::singleShot(0, this, &UserSessionPreserver::restoreUserSessionsFromSnapshots);
}

UserSessionPreserver::~UserSessionPreserver() = default;

bool UserSessionPreserver::isPreservable(const UserSession *userSession)
{
    const ClientType clientType = userSession->clientType();
    // A revoked or ended session is never written, so a signal arriving after its end cannot bring
    // back the snapshot deleted at that end.
    if (userSession->isSignInRevoked() || userSession->isEnded()) {
        return false;
    }
    // Any kind other than mobile and Web gives false, and so does a mobile session without a
    // client device token.
    return (clientType.isMobile() && !userSession->clientDeviceToken().isEmpty()) || clientType == ClientType::Web;
}

void UserSessionPreserver::restoreUserSessionsFromSnapshots()
{
    // The take empties the table, so a snapshot skipped as expired is dropped for good; each
    // recreated session is written back through the userSessionCreated connection made in the
    // constructor.
    const QList<UserSessionSnapshot> snapshots =
        m_server->engine()->userSessionSnapshotEngine()->takeAllUserSessionSnapshots();
    int restoredCount = 0;
    UserSessionPool *userSessionPool = m_server->userSessionPool();
    for (const UserSessionSnapshot &snapshot : snapshots) {
        if (isUserSessionSnapshotExpired(snapshot)) {
            continue;
        }
        // A session made before this first turn is live already: never a
        // twin; its snapshot, just taken, is written back.
        if (UserSession *live = userSessionPool->findUserSessionByUserSessionId(snapshot.userSessionId())) {
            saveUserSessionSnapshot(live);
            continue;
        }
        const UserSessionSnapshotProperties &properties = snapshot.properties();
        // The stored last access stays: the expiry runs from it, not from the restart.
        userSessionPool->createUserSession(snapshot.userId(), snapshot.userSessionId(), properties.clientType(),
                                           properties.clientDeviceToken(), properties.voIpDeviceToken(),
                                           properties.pushNotificationEncryptionKey(),
                                           properties.isClientSignedByProductionCertificate(),
                                           snapshot.lastAccessedByClientUtcMillis());
        ++restoredCount;
    }
    if (restoredCount > 0) {
        qDebug() << restoredCount << "UserSession-s restored from UserSessionSnapshot-s.";
    }
}

bool UserSessionPreserver::isUserSessionSnapshotExpired(const UserSessionSnapshot &userSessionSnapshot) const
{
    const qint64 interval =
        UserSession::expiryIntervalInMillis(userSessionSnapshot.properties().clientType(), m_server->settings());
    // -1 marks a client type with no time-out; such a snapshot is discarded rather than restored.
    if (interval == -1) {
        qCritical() << "Timeout is not defined, consider the UserSessionSnapshot expired";
        return true;
    }
    // Example: last access 1,000 ms and interval 5,000 ms give 6,000. At now 7,000 that lies
    // before now, so the snapshot is expired. At now 6,000 it is not, since equality counts as
    // live.
    return userSessionSnapshot.lastAccessedByClientUtcMillis() + interval < QDateTime::currentMSecsSinceEpoch();
}

void UserSessionPreserver::saveUserSessionSnapshot(UserSession *userSession)
{
    if (!isPreservable(userSession)) {
        return;
    }
    // Overwrites whatever is already stored for this session.
    m_server->engine()->userSessionSnapshotEngine()->insertOrReplaceUserSessionSnapshot(
        makeUserSessionSnapshot(userSession));
}

void UserSessionPreserver::saveAllUserSessionSnapshots()
{
    QList<UserSessionSnapshot> snapshots;
    for (UserSession *userSession : m_server->userSessionPool()->allUserSessions()) {
        if (isPreservable(userSession)) {
            snapshots.append(makeUserSessionSnapshot(userSession));
        }
    }
    // Replaces rather than merges, so a snapshot whose session has left the pool or stopped
    // qualifying disappears here; with no qualifying session the table ends empty.
    m_server->engine()->userSessionSnapshotEngine()->replaceAllUserSessionSnapshots(snapshots);
}

void UserSessionPreserver::deleteUserSessionSnapshot(UserSession *userSession)
{
    // Runs for every ended session, whether it was ever stored or not.
    m_server->engine()->userSessionSnapshotEngine()->deleteUserSessionSnapshotByUserSessionId(
        userSession->userSessionId());
}

UserSessionSnapshot UserSessionPreserver::makeUserSessionSnapshot(UserSession *userSession) const
{
    UserSessionSnapshotProperties properties;
    properties.setClientType(userSession->clientType());
    properties.setClientDeviceToken(userSession->clientDeviceToken());
    properties.setVoIpDeviceToken(userSession->callPushDeviceToken());
    properties.setPushNotificationEncryptionKey(userSession->pushNotificationEncryptionKey());
    properties.setIsClientSignedByProductionCertificate(userSession->isClientSignedByProductionCertificate());
    // Last access comes from the session's expirer, so after a restart the expiry is measured from
    // the client's last use.
    return UserSessionSnapshot(userSession->userSessionId(), userSession->userId(), properties,
                               userSession->userSessionExpirer()->lastAccessedByClientUtcMillis());
}
