#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "tcp_connection/tcp_connection_list.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

class KestroServer;

// Which connections reach these sessions, users, rooms or everybody. A
// session is reached through one connection only, the one bound to it most
// recently; a session without a bound connection gets nothing. Every result
// lists each connection once.
//
// A small value made on the stack where needed; main thread only.
class TcpConnectionFinder
{
public:
    explicit TcpConnectionFinder(KestroServer *server);

    // At most one: the newest connection of the session the id names; empty
    // for an id without a session in the pool.
    TcpConnectionList tcpConnectionByUserSessionId(const QByteArray &userSessionId) const;
    // One per connected session of the user, newest session first.
    TcpConnectionList tcpConnectionsByUserId(qint64 userId) const;
    // Users in ascending order.
    TcpConnectionList tcpConnectionsByUserIds(const FlatSet<qint64> &userIds) const;
    // The room's members.
    TcpConnectionList tcpConnectionsByRoomId(qint64 roomId) const;
    // Every user who is a member of a room the user is a member of (the user
    // included when he is a member of any room).
    TcpConnectionList tcpConnectionsOfUsersWithMutualRooms(qint64 userId) const;
    // All administrators and the users with mutual rooms, each once.
    TcpConnectionList tcpConnectionsOfAdminsAndUsersWithMutualRooms(qint64 userId) const;
    // One per connected session of the pool.
    TcpConnectionList allTcpConnections() const;

private:
    KestroServer *m_server;
};
