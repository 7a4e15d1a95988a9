/*
 * Keeps, for each user, the presence status shown to others and sends each change to those who may
 * see it. Signals from the session and connection pools only queue a refresh for the user
 * concerned. refreshFinalPresenceStatus then recomputes the status from the sessions, the user's
 * choice, the connection state and the intercom summary, and sends an event only when the result
 * differs from the stored one. finalPresenceStatus serves the stored value to readers and fills it
 * on first use.
 */
#include "kestro_server_core/presence_status_manager.h"

#include "client_server_protocol/session/calculate_user_session_id_hash.h"
#include "client_server_protocol/session/presence_status_changed_event.h"
#include "kestro_server_core/intercom_summary_manager.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/tcp_connection_finder.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "tcp_connection/tcp_connection.h"
#include "tcp_connection/tcp_connection_pool.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>

PresenceStatusManager::PresenceStatusManager(KestroServer *server)
    : QObject(server)
    , m_server(server)
{
    const UserSessionPool *userSessionPool = m_server->userSessionPool();
    // Every session event that can change an input of the rule (a session coming or going,
    // idleness, its last connection, its intercom summary) refreshes that session's user.
    connect(userSessionPool, &UserSessionPool::userSessionCreated, this, &PresenceStatusManager::scheduleRefresh);
    connect(userSessionPool, &UserSessionPool::userSessionEnded, this, &PresenceStatusManager::scheduleRefresh);
    connect(userSessionPool, &UserSessionPool::userSessionIsAboutToBeDestroyed, this,
            &PresenceStatusManager::scheduleRefresh);
    connect(userSessionPool, &UserSessionPool::lastConnectionForUserSessionIsAboutToBeDestroyed, this,
            &PresenceStatusManager::scheduleRefresh);
    connect(userSessionPool, &UserSessionPool::userSessionIdleStateChanged, this,
            &PresenceStatusManager::scheduleRefresh);
    connect(userSessionPool, &UserSessionPool::userSessionUserIntercomSummaryChanged, this,
            &PresenceStatusManager::scheduleRefresh);
    // A connection gaining a session id can make a user who was idle or unconnected reachable
    // again, so that user is refreshed too.
    connect(m_server->tcpConnectionPool(), &TcpConnectionPool::userSessionIdSet, this,
            &PresenceStatusManager::onUserSessionIdSet);
}

PresenceStatusManager::~PresenceStatusManager() = default;

void PresenceStatusManager::setSelectedPresenceStatus(qint64 userId, const PresenceStatus &presenceStatus)
{
    m_selectedPresenceStatuses.insert(userId, presenceStatus);
    scheduleRefreshByUserId(userId);
}

PresenceStatus PresenceStatusManager::finalPresenceStatus(qint64 userId)
{
    const auto it = m_finalPresenceStatuses.constFind(userId);
    if (it != m_finalPresenceStatuses.constEnd()) {
        return it.value();
    }
    // Stored without an event, so a later refresh that computes the same value sees no change and
    // sends nothing.
    const PresenceStatus computed = computeFinalPresenceStatus(userId);
    m_finalPresenceStatuses.insert(userId, computed);
    return computed;
}

PresenceStatus PresenceStatusManager::computeFinalPresenceStatus(qint64 userId) const
{
    const QList<UserSession *> userSessions = m_server->userSessionPool()->userSessionsByUserId(userId);
    if (userSessions.isEmpty()) {
        return PresenceStatus::Offline;
    }
    const PresenceStatus selected = m_selectedPresenceStatuses.value(userId, PresenceStatus::Available);
    if (selected != PresenceStatus::Available) {
        return selected;
    }
    if (isEveryUserSessionIsIdleOrNoConnections(userSessions)) {
        return PresenceStatus::Away;
    }
    const UserIntercomSummary summary = m_server->intercomSummaryManager()->userIntercomSummary(userId);
    // Only two of the summary's room lists count here: a user who receives audio from any room or
    // streams audio to any room is BusyMeeting.
    if (!summary.peersToReceiveAudioFrom().roomIds().isEmpty() || !summary.peersToStreamAudioTo().roomIds().isEmpty()) {
        return PresenceStatus::BusyMeeting;
    }
    return PresenceStatus::Available;
}

bool PresenceStatusManager::isEveryUserSessionIsIdleOrNoConnections(const QList<UserSession *> &userSessions) const
{
    if (userSessions.isEmpty()) {
        // computeFinalPresenceStatus returns Offline first for a user without sessions, so it
        // never passes an empty list.
        qCritical() << "Must never enter here";
        return false;
    }
    const TcpConnectionPool *tcpConnectionPool = m_server->tcpConnectionPool();
    for (const UserSession *userSession : userSessions) {
        // A session counts as active only when it is not idle and also has a connection. With one
        // idle session that has a connection and one active session that has none, the loop never
        // returns false, and the user is Away.
        if (!userSession->isIdle() && tcpConnectionPool->firstConnectionByUserSessionId(userSession->userSessionId())) {
            return false;
        }
    }
    return true;
}

void PresenceStatusManager::onUserSessionIdSet(TcpConnection *connection)
{
    const UserSession *userSession =
        m_server->userSessionPool()->findUserSessionByUserSessionId(connection->userSessionId());
    if (!userSession) {
        // The id itself never reaches a log; its hash is the session's public name.
        qCritical() << "UserSession not found by userSessionId; hash:"
                    << client_server_protocol::calculateUserSessionIdHash(connection->userSessionId()).toHex();
        return;
    }
    scheduleRefreshByUserId(userSession->userId());
}

void PresenceStatusManager::scheduleRefresh(UserSession *userSession)
{
    scheduleRefreshByUserId(userSession->userId());
}

void PresenceStatusManager::scheduleRefreshByUserId(qint64 userId)
{
    // Each trigger queues its own refresh, with no merging. After the first of several queued
    // refreshes, the rest find the stored status current and send nothing.
    QTimer::singleShot(0, this, [this, userId] { refreshFinalPresenceStatus(userId); });
}

void PresenceStatusManager::refreshFinalPresenceStatus(qint64 userId)
{
    const PresenceStatus newStatus = computeFinalPresenceStatus(userId);
    // A user with no stored entry counts as Offline. So a user going from no entry to Offline
    // sends nothing, while the Available of a first session is announced.
    const PresenceStatus oldStatus = m_finalPresenceStatuses.value(userId, PresenceStatus::Offline);
    if (newStatus == oldStatus) {
        return;
    }
    m_finalPresenceStatuses.insert(userId, newStatus);
    const client_server_protocol::PresenceStatusChangedEvent event(QMap<qint64, PresenceStatus>{{userId, newStatus}});
    TcpConnectionFinder(m_server).tcpConnectionsOfAdminsAndUsersWithMutualRooms(userId).sendToAll(event);
}
