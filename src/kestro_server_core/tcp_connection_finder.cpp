/*
 * Maps sessions, users, rooms or the whole server to the connections that reach them. Sessions
 * come from the user session pool, and each session adds at most the first connection the
 * connection pool finds for its id. Every result with more than one source goes through
 * UniqueTcpConnectionList, which keeps first-appearance order. Room and mutual-room queries
 * resolve to user id sets in the engine and then share the per-user path.
 */
#include "kestro_server_core/tcp_connection_finder.h"

#include "engine/engine.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "persistent_data_entities/user/user_set.h"
#include "tcp_connection/tcp_connection.h"
#include "tcp_connection/tcp_connection_pool.h"

#include <algorithm>
#include <iterator>

namespace tcp_connection_finder_impl {

// Collects connections in order, each once. The connections carry the mark
// of this walk, so the appends stay linear without a set: server-wide
// selections reach every session.
class UniqueTcpConnectionList
{
public:
    void append(TcpConnection *connection)
    {
        // Appended only when markWalked reports true for this list's mark; the list relies on that
        // to skip a connection it already holds.
        if (connection->markWalked(m_walkMark)) {
            m_connections.append(connection);
        }
    }

    const TcpConnectionList &connections() const { return m_connections; }

private:
    // Each list takes a new mark when made, so marks left by earlier lists do not block its
    // appends.
    const quint64 m_walkMark = TcpConnection::newWalkMark();
    TcpConnectionList m_connections;
};

// The newest connection bound to the session, null when there is none.
TcpConnection *firstTcpConnectionOf(KestroServer *server, const UserSession *userSession)
{
    return server->tcpConnectionPool()->firstConnectionByUserSessionId(userSession->userSessionId());
}

void appendFirstTcpConnectionsOfUser(KestroServer *server, qint64 userId, UniqueTcpConnectionList *result)
{
    server->userSessionPool()->forEachUserSessionOfUser(userId, [server, result](const UserSession *userSession) {
        if (TcpConnection *connection = firstTcpConnectionOf(server, userSession)) {
            result->append(connection);
        }
    });
}

} // namespace tcp_connection_finder_impl

TcpConnectionFinder::TcpConnectionFinder(KestroServer *server)
    : m_server(server)
{
}

TcpConnectionList TcpConnectionFinder::tcpConnectionByUserSessionId(const QByteArray &userSessionId) const
{
    const UserSession *userSession = m_server->userSessionPool()->findUserSessionByUserSessionId(userSessionId);
    if (!userSession) {
        return TcpConnectionList();
    }
    TcpConnection *connection = tcp_connection_finder_impl::firstTcpConnectionOf(m_server, userSession);
    // A single session yields at most one connection, so no list with marks is needed.
    return connection ? TcpConnectionList({connection}) : TcpConnectionList();
}

TcpConnectionList TcpConnectionFinder::tcpConnectionsByUserId(qint64 userId) const
{
    tcp_connection_finder_impl::UniqueTcpConnectionList result;
    tcp_connection_finder_impl::appendFirstTcpConnectionsOfUser(m_server, userId, &result);
    return result.connections();
}

TcpConnectionList TcpConnectionFinder::tcpConnectionsByUserIds(const FlatSet<qint64> &userIds) const
{
    tcp_connection_finder_impl::UniqueTcpConnectionList result;
    for (qint64 userId : userIds.values()) {
        tcp_connection_finder_impl::appendFirstTcpConnectionsOfUser(m_server, userId, &result);
    }
    return result.connections();
}

TcpConnectionList TcpConnectionFinder::tcpConnectionsByRoomId(qint64 roomId) const
{
    return tcpConnectionsByUserIds(m_server->engine()->userEngine()->userIdsByRoomId(roomId));
}

TcpConnectionList TcpConnectionFinder::tcpConnectionsOfUsersWithMutualRooms(qint64 userId) const
{
    return tcpConnectionsByUserIds(m_server->engine()->userToRoomRelationEngine()->userIdsByMutualRooms(userId));
}

TcpConnectionList TcpConnectionFinder::tcpConnectionsOfAdminsAndUsersWithMutualRooms(qint64 userId) const
{
    // std::set_union needs both lists sorted ascending and keeps one copy of a shared id: admins
    // {1, 4} and mutual users {2, 4} give {1, 2, 4}. The reserve is the upper bound, reached when
    // no id is shared.
    const QList<qint64> adminUserIds =
        m_server->engine()->userEngine()->selectAllUsers().usersByAdminRole(true).userIds().values();
    const QList<qint64> mutualUserIds =
        m_server->engine()->userToRoomRelationEngine()->userIdsByMutualRooms(userId).values();
    QList<qint64> userIds;
    userIds.reserve(adminUserIds.size() + mutualUserIds.size());
    std::set_union(adminUserIds.cbegin(), adminUserIds.cend(), mutualUserIds.cbegin(), mutualUserIds.cend(),
                   std::back_inserter(userIds));
    return tcpConnectionsByUserIds(FlatSet<qint64>(std::move(userIds)));
}

TcpConnectionList TcpConnectionFinder::allTcpConnections() const
{
    tcp_connection_finder_impl::UniqueTcpConnectionList result;
    // Walks every session in the pool, whichever user it belongs to.
    for (const UserSession *userSession : m_server->userSessionPool()->allUserSessions()) {
        if (TcpConnection *connection = tcp_connection_finder_impl::firstTcpConnectionOf(m_server, userSession)) {
            result.append(connection);
        }
    }
    return result.connections();
}
