/*
 * Resolves users, rooms and sessions to the TCP connections that messages should go to. Every
 * query comes down to user sessions from the session pool. For each session it takes the first
 * connection the pool lists under the session id. It gathers them in a UniqueTcpConnectionList, so
 * no connection appears twice and the order of first appearance is kept. Room and mutual-room
 * queries are first turned into user id sets through the engine.
 */
#include "kestro_server_core/src/tcp_connection_finder.h"

#include "engine/src/engine.h"
#include "engine/src/user_engine.h"
#include "engine/src/user_to_room_relation_engine.h"
#include "kestro_server_core/src/kestro_server.h"
#include "kestro_server_core/src/user_session.h"
#include "kestro_server_core/src/user_session_pool.h"
#include "persistent_data_entities/src/user/user_set.h"
#include "tcp_connection/src/tcp_connection_pool.h"

#include <QtCore/QSet>

#include <algorithm>
#include <iterator>

namespace tcp_connection_finder_impl {

// Collects connections in order, each once. A hash set keeps the appends
// linear: server-wide selections reach every session.
class UniqueTcpConnectionList
{
public:
    void append(TcpConnection *connection)
    {
        // The set answers membership, and the list keeps the insertion order, which the set alone
        // would lose.
        if (!m_listed.contains(connection)) {
            m_listed.insert(connection);
            m_connections.append(connection);
        }
    }

    void append(const TcpConnectionList &connections)
    {
        for (TcpConnection *connection : connections) {
            append(connection);
        }
    }

    const TcpConnectionList &connections() const { return m_connections; }

private:
    TcpConnectionList m_connections;
    QSet<TcpConnection *> m_listed;
};

// The newest connection bound to the session, null when there is none.
TcpConnection *firstTcpConnectionOf(KestroServer *server, const UserSession *userSession)
{
    const TcpConnectionList connections =
        server->tcpConnectionPool()->connectionsByUserSessionId(userSession->userSessionId());
    // Only the first connection is taken, so a session with several connections receives a message
    // once.
    return connections.isEmpty() ? nullptr : connections.first();
}

void appendFirstTcpConnections(KestroServer *server, const QList<UserSession *> &userSessions,
                                      UniqueTcpConnectionList *result)
{
    for (const UserSession *userSession : userSessions) {
        if (TcpConnection *connection = firstTcpConnectionOf(server, userSession)) {
            result->append(connection);
        }
    }
}

} // namespace tcp_connection_finder_impl

TcpConnectionFinder::TcpConnectionFinder(KestroServer *server)
    : m_server(server)
{
}

TcpConnectionList TcpConnectionFinder::tcpConnectionByUserSessionId(const QByteArray &userSessionId) const
{
    const UserSession *userSession = m_server->userSessionPool()->findUserSessionByUserSessionId(userSessionId);
    // An unknown session id gives an empty list, not an error.
    if (!userSession) {
        return TcpConnectionList();
    }
    TcpConnection *connection = tcp_connection_finder_impl::firstTcpConnectionOf(m_server, userSession);
    return connection ? TcpConnectionList({connection}) : TcpConnectionList();
}

TcpConnectionList TcpConnectionFinder::tcpConnectionsByUserId(qint64 userId) const
{
    tcp_connection_finder_impl::UniqueTcpConnectionList result;
    tcp_connection_finder_impl::appendFirstTcpConnections(
        m_server, m_server->userSessionPool()->userSessionsByUserId(userId), &result);
    return result.connections();
}

TcpConnectionList TcpConnectionFinder::tcpConnectionsByUserIds(const FlatSet<qint64> &userIds) const
{
    tcp_connection_finder_impl::UniqueTcpConnectionList result;
    const UserSessionPool *userSessionPool = m_server->userSessionPool();
    // Users without sessions add nothing; the order follows the user ids, then each user's
    // sessions.
    for (qint64 userId : userIds.values()) {
        tcp_connection_finder_impl::appendFirstTcpConnections(m_server, userSessionPool->userSessionsByUserId(userId),
                                                              &result);
    }
    return result.connections();
}

TcpConnectionList TcpConnectionFinder::tcpConnectionsByRoomId(qint64 roomId) const
{
    // Room members without a session contribute no connection.
    return tcpConnectionsByUserIds(m_server->engine()->userEngine()->userIdsByRoomId(roomId));
}

TcpConnectionList TcpConnectionFinder::tcpConnectionsOfUsersWithMutualRooms(qint64 userId) const
{
    return tcpConnectionsByUserIds(m_server->engine()->userToRoomRelationEngine()->userIdsByMutualRooms(userId));
}

TcpConnectionList TcpConnectionFinder::tcpConnectionsOfAdminsAndUsersWithMutualRooms(qint64 userId) const
{
    // set_union reads both lists as sorted ranges. With admins {1,5} and mutual users {2,5}, it
    // yields {1,2,5}, so user 5 is listed once.
    const QList<qint64> adminUserIds =
        m_server->engine()->userEngine()->selectAllUsers().usersByAdminRole(true).userIds().values();
    const QList<qint64> mutualUserIds =
        m_server->engine()->userToRoomRelationEngine()->userIdsByMutualRooms(userId).values();
    QList<qint64> userIds;
    // The sum of both sizes is the most the union can hold.
    userIds.reserve(adminUserIds.size() + mutualUserIds.size());
    std::set_union(adminUserIds.cbegin(), adminUserIds.cend(), mutualUserIds.cbegin(), mutualUserIds.cend(),
                   std::back_inserter(userIds));
    return tcpConnectionsByUserIds(FlatSet<qint64>(std::move(userIds)));
}

TcpConnectionList TcpConnectionFinder::allTcpConnections() const
{
    tcp_connection_finder_impl::UniqueTcpConnectionList result;
    // Every session in the pool contributes its first connection, whatever its user.
    tcp_connection_finder_impl::appendFirstTcpConnections(m_server, m_server->userSessionPool()->allUserSessions(),
                                                          &result);
    return result.connections();
}
