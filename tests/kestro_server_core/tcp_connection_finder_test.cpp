/*
 * Checks which TCP connections each TcpConnectionFinder lookup returns: one per session, through
 * that session's newest connection, in a fixed order. Connections that are unbound, bound to an
 * unknown session id, or superseded are never returned. A second test checks how the session pool
 * orders sessions by user and by room.
 */
#include "session_test_support.h"

#include "kestro_server_core/tcp_connection_finder.h"

#include <QtCore/QSet>

namespace tcp_connection_finder_test {

using namespace session_test;

class TcpConnectionFinderTest : public SessionFixture
{
};

TEST_F(TcpConnectionFinderTest, SelectionsReachEachSessionThroughItsNewestConnectionOnce)
{
    UserSession *alice = createSession(kAlice);
    // This second Alice session never gets a connection, so every per-user lookup has to skip it.
    UserSession *aliceUnconnected = createSession(kAlice, ClientType::Android, "device");
    TcpConnection *aliceOld = connectClient(alice)->connection;
    // Alice's session is connected twice; only this later connection may appear, and aliceOld is
    // absent even from allTcpConnections.
    TcpConnection *aliceNew = connectClient(alice)->connection;
    TcpConnection *bob = connectClient(createSession(kBob))->connection;
    TcpConnection *carol = connectClient(createSession(kCarol))->connection;
    TcpConnection *dave = connectClient(createSession(kDave))->connection;
    TcpConnection *frank = connectClient(createSession(kFrank))->connection;
    // A connection never bound, and one bound to an id without a session.
    connectClient();
    connectClient()->connection->setUserSessionId(UserSession::generateUserSessionId());

    const TcpConnectionFinder finder(m_server.get());
    struct Case
    {
        const char *name;
        TcpConnectionList actual;
        QList<TcpConnection *> expected;
    };
    // Each result is compared as an ordered list. For example, users given as Dave, Alice, Bob
    // come back as aliceNew, bob, dave.
    const QList<Case> cases = {
        {"by session id", finder.tcpConnectionByUserSessionId(alice->userSessionId()), {aliceNew}},
        {"unconnected session", finder.tcpConnectionByUserSessionId(aliceUnconnected->userSessionId()), {}},
        {"unknown session id", finder.tcpConnectionByUserSessionId(UserSession::generateUserSessionId()), {}},
        {"empty session id", finder.tcpConnectionByUserSessionId(QByteArray()), {}},
        {"by user: the connected session only", finder.tcpConnectionsByUserId(kAlice), {aliceNew}},
        {"user without sessions", finder.tcpConnectionsByUserId(kErin), {}},
        {"by users, ascending", finder.tcpConnectionsByUserIds(FlatSet<qint64>{kDave, kAlice, kBob}),
         {aliceNew, bob, dave}},
        {"by room", finder.tcpConnectionsByRoomId(11), {aliceNew, carol}},
        {"room without connected members", finder.tcpConnectionsByRoomId(12), {}},
        {"unknown room", finder.tcpConnectionsByRoomId(99), {}},
        {"mutual rooms", finder.tcpConnectionsOfUsersWithMutualRooms(kAlice), {aliceNew, bob, carol}},
        // The engine counts a user without rooms as sharing them with himself.
        {"mutual rooms of a user in none", finder.tcpConnectionsOfUsersWithMutualRooms(kDave), {dave}},
        // Carol is an administrator and shares a room: listed once.
        {"admins and mutual rooms", finder.tcpConnectionsOfAdminsAndUsersWithMutualRooms(kAlice),
         {aliceNew, bob, carol, frank}},
        {"admins and himself for a user in no room", finder.tcpConnectionsOfAdminsAndUsersWithMutualRooms(kDave),
         {carol, dave, frank}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(QList<TcpConnection *>(c.actual), c.expected) << c.name;
    }

    const TcpConnectionList all = finder.allTcpConnections();
    // The count is five: one connection per connected session, excluding the superseded and the
    // two unbound ones.
    EXPECT_EQ(all.size(), 5);
    // The contents are compared as a set, since the order of allTcpConnections is not asserted.
    EXPECT_EQ(QSet<TcpConnection *>(all.cbegin(), all.cend()),
              (QSet<TcpConnection *>{aliceNew, bob, carol, dave, frank}));
    EXPECT_FALSE(all.contains(aliceOld));
}

TEST_F(TcpConnectionFinderTest, PoolListsSessionsByUsersAndRooms)
{
    UserSession *alice1 = createSession(kAlice);
    UserSession *bob = createSession(kBob);
    UserSession *alice2 = createSession(kAlice);
    UserSession *carol = createSession(kCarol);
    // The newest session comes first: alice2 was created after alice1.
    EXPECT_EQ(pool()->userSessionsByUserId(kAlice), (QList<UserSession *>{alice2, alice1}));
    // Bob's session comes before Alice's two sessions, which stay newest first; kDave has no
    // session and adds nothing.
    EXPECT_EQ(pool()->userSessionsByUserIds({kBob, kAlice, kDave}), (QList<UserSession *>{bob, alice2, alice1}));
    // Rooms 10 and 11 share alice: her sessions are listed once.
    EXPECT_EQ(pool()->userSessionsByRoomIds({11, 10}), (QList<UserSession *>{alice2, alice1, carol, bob}));
    // An empty result covers both a room without sessions and an unknown room id.
    EXPECT_TRUE(pool()->userSessionsByRoomIds({12, 99}).isEmpty());
    EXPECT_EQ(pool()->allUserSessions().size(), 4);
    // Both the session list and the session count report the same four sessions.
    EXPECT_EQ(pool()->userSessionCount(), 4);
}

} // namespace tcp_connection_finder_test
