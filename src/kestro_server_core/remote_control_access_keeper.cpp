/*
 * Holds, per room, the set of user ids allowed to control this session's shared screen, and pushes
 * RemoteControlEnabledEvents as that set changes. setRemoteControlEnabled and
 * disableRemoteControlInRoom update the map and call send, which resolves the users to connections
 * and names this session's user as the one allowing control. Pool signals drive the rest. A new
 * session of another user gets the grants that include its user, deferred by a zero timer. The end
 * of the keeper's own session records its user id and withdraws every grant.
 */
#include "kestro_server_core/remote_control_access_keeper.h"

#include "client_server_protocol/media/remote_control_enabled_event.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/tcp_connection_finder.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"

#include <QtCore/QTimer>

#include <algorithm>
#include <iterator>
#include <utility>

RemoteControlAccessKeeper::RemoteControlAccessKeeper(KestroServer *server, const QByteArray &userSessionId)
    : m_server(server)
    , m_userSessionId(userSessionId)
{
    UserSessionPool *pool = server->userSessionPool();
    // Without a pool, the grants are still kept, but they are neither repeated to new sessions nor
    // withdrawn when the session ends.
    if (!pool) {
        return;
    }
    connect(pool, &UserSessionPool::userSessionCreated, this, [this](UserSession *session) {
        // A keeper without grants has nothing to repeat: most of them, on every login.
        if (session->userSessionId() == m_userSessionId || m_enabledUserIdsByRoomId.isEmpty()) {
            return;
        }
        // After the processing that created the session has returned.
        QTimer::singleShot(0, this, [this, id = session->userSessionId()] {
            sendRemoteControlEnabledEventsToUserSession(id);
        });
    });
    connect(pool, &UserSessionPool::userSessionEnded, this, [this](UserSession *session) {
        if (session->userSessionId() == m_userSessionId) {
            // Recorded before the withdrawal so that allowingUserId still has a user to name if
            // the ending session can no longer be found in the pool.
            m_endedSessionUserId = session->userId();
            disableRemoteControlInAllRooms();
        }
    });
}

void RemoteControlAccessKeeper::setRemoteControlEnabled(qint64 roomId, const FlatSet<qint64> &enabledUserIds)
{
    const auto entry = m_enabledUserIdsByRoomId.constFind(roomId);
    const bool hasEntry = entry != m_enabledUserIdsByRoomId.constEnd();
    // An empty set never gets an entry, which keeps the rule that every stored set is non-empty.
    if (enabledUserIds.values().isEmpty()) {
        if (hasEntry) {
            disableRemoteControlInRoom(roomId);
        }
        return;
    }
    if (!hasEntry) {
        m_enabledUserIdsByRoomId.insert(roomId, enabledUserIds);
        send(roomId, enabledUserIds, enabledUserIds);
        return;
    }
    const FlatSet<qint64> oldUserIds = entry.value();
    if (oldUserIds == enabledUserIds) {
        return;
    }
    // Example: old {1,2,3} and new {2,4} give removed {1,3}. Users 2 and 4 receive the set {2,4},
    // and users 1 and 3 receive an empty set. set_difference reads both value lists as sorted
    // ranges.
    QList<qint64> removed;
    std::set_difference(oldUserIds.values().cbegin(), oldUserIds.values().cend(), enabledUserIds.values().cbegin(),
                        enabledUserIds.values().cend(), std::back_inserter(removed));
    m_enabledUserIdsByRoomId.insert(roomId, enabledUserIds);
    send(roomId, enabledUserIds, enabledUserIds);
    send(roomId, FlatSet<qint64>(), FlatSet<qint64>(removed));
}

void RemoteControlAccessKeeper::disableRemoteControlInRoom(qint64 roomId)
{
    const auto entry = m_enabledUserIdsByRoomId.constFind(roomId);
    if (entry == m_enabledUserIdsByRoomId.constEnd()) {
        return;
    }
    // Copied before the removal, because entry refers into the map that remove changes.
    const FlatSet<qint64> userIds = entry.value();
    m_enabledUserIdsByRoomId.remove(roomId);
    send(roomId, FlatSet<qint64>(), userIds);
}

bool RemoteControlAccessKeeper::isRemoteControlEnabled(qint64 userId, qint64 roomId) const
{
    const auto entry = m_enabledUserIdsByRoomId.constFind(roomId);
    return entry != m_enabledUserIdsByRoomId.constEnd() && entry.value().contains(userId);
}

void RemoteControlAccessKeeper::sendRemoteControlEnabledEventsToUserSession(const QByteArray &userSessionId)
{
    if (m_enabledUserIdsByRoomId.isEmpty() || userSessionId == m_userSessionId) {
        return;
    }
    const UserSession *session = m_server->userSessionPool()->findUserSessionByUserSessionId(userSessionId);
    if (!session) {
        return;
    }
    const qint64 allowingUser = allowingUserId();
    const qint64 userId = session->userId();
    const TcpConnectionList connections = TcpConnectionFinder(m_server).tcpConnectionsByUserId(userId);
    // Only rooms whose set holds this user are announced, and each one carries that room's full
    // set.
    for (auto it = m_enabledUserIdsByRoomId.cbegin(); it != m_enabledUserIdsByRoomId.cend(); ++it) {
        if (it.value().contains(userId)) {
            connections.sendToAll(client_server_protocol::RemoteControlEnabledEvent(allowingUser, it.key(), it.value()));
        }
    }
}

void RemoteControlAccessKeeper::disableRemoteControlInAllRooms()
{
    // Taken first: nothing sent from here can come back to a half-cleared map.
    const QMap<qint64, FlatSet<qint64>> grants = std::exchange(m_enabledUserIdsByRoomId, {});
    for (auto it = grants.cbegin(); it != grants.cend(); ++it) {
        send(it.key(), FlatSet<qint64>(), it.value());
    }
}

qint64 RemoteControlAccessKeeper::allowingUserId() const
{
    const UserSession *session = m_server->userSessionPool()
        ? m_server->userSessionPool()->findUserSessionByUserSessionId(m_userSessionId)
        : nullptr;
    return session ? session->userId() : m_endedSessionUserId;
}

void RemoteControlAccessKeeper::send(qint64 roomId, const FlatSet<qint64> &enabledUserIds,
                                     const FlatSet<qint64> &userIds) const
{
    // Returns before any connection lookup when there is no recipient, as when a change removed
    // nobody.
    if (userIds.values().isEmpty()) {
        return;
    }
    TcpConnectionFinder(m_server).tcpConnectionsByUserIds(userIds).sendToAll(
        client_server_protocol::RemoteControlEnabledEvent(allowingUserId(), roomId, enabledUserIds));
}
