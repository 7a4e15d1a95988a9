/*
 * Checks which session-info events a user's clients receive as that user's sessions are created,
 * bound to a connection, lose it and are deleted. Each test creates sessions and clients, calls
 * pump() to let queued work run, and then reads each client's messages through sessionEvents().
 * sessionEvents() reduces those messages to (type, hash, address) triples, so that whole event
 * lists can be compared with EXPECT_EQ. drain() empties a client before a step, so each later read
 * sees only what that step caused.
 */
#include "session_test_support.h"

#include "client_server_protocol/session/user_session_created_event.h"
#include "client_server_protocol/session/user_session_deleted_event.h"
#include "client_server_protocol/session/user_session_info_updated_event.h"

namespace user_session_info_watcher_test {

using namespace session_test;
using client_server_protocol::NetworkMessageType;

class UserSessionInfoWatcherTest : public SessionFixture
{
protected:
    // The session-info events the client received, as (type, hash, address).
    struct SessionEvent
    {
        NetworkMessageType type;
        QByteArray hash;
        quint32 address;
        // The defaulted equality lets QList<SessionEvent> be compared directly in EXPECT_EQ, field
        // by field, in order.
        friend bool operator==(const SessionEvent &, const SessionEvent &) = default;
    };

    // Takes every message queued for the client and skips any that is not one of the three session
    // events. A deleted event carries only the hash, so its address is recorded as 0. Because the
    // client is drained, a second call returns only events that arrived after the first.
    QList<SessionEvent> sessionEvents(Client *client)
    {
        QList<SessionEvent> result;
        for (const MessagePtr &message : drain(client)) {
            if (const auto *created = dynamic_cast<client_server_protocol::UserSessionCreatedEvent *>(message.get())) {
                result.append({message->type(), created->userSessionInfo().userSessionIdHash(),
                               created->userSessionInfo().clientIpV4Address()});
            } else if (const auto *updated =
                           dynamic_cast<client_server_protocol::UserSessionInfoUpdatedEvent *>(message.get())) {
                result.append({message->type(), updated->userSessionInfo().userSessionIdHash(),
                               updated->userSessionInfo().clientIpV4Address()});
            } else if (const auto *deleted =
                           dynamic_cast<client_server_protocol::UserSessionDeletedEvent *>(message.get())) {
                result.append({message->type(), deleted->userSessionIdHash(), 0});
            }
        }
        return result;
    }
};

TEST_F(UserSessionInfoWatcherTest, TheUsersSessionsHearOfCreationBindingLossAndDeletion)
{
    const quint32 loopback = QHostAddress("127.0.0.1").toIPv4Address();
    Client *first = connectClient(createSession(kAlice));
    Client *second = connectClient(createSession(kAlice));
    Client *bob = connectClient(createSession(kBob));
    // Lets the setup's own created and bound events arrive, so the loop below can discard them
    // before the steps under test.
    pump();
    for (Client *client : {first, second, bob}) {
        drain(client);
    }

    UserSession *third = createSession(kAlice, ClientType::Android, "device");
    const QByteArray hash = third->userSessionIdHash();
    pump();
    // Address 0: the new session has no connection yet when its creation is announced.
    const SessionEvent created{NetworkMessageType::UserSessionCreatedEvent, hash, 0};
    EXPECT_EQ(sessionEvents(first), QList<SessionEvent>{created});
    EXPECT_EQ(sessionEvents(second), QList<SessionEvent>{created});

    Client *thirdClient = connectClient(third);
    pump();
    const SessionEvent bound{NetworkMessageType::UserSessionInfoUpdatedEvent, hash, loopback};
    EXPECT_EQ(sessionEvents(first), QList<SessionEvent>{bound});
    EXPECT_EQ(sessionEvents(second), QList<SessionEvent>{bound});
    // The session hears of itself.
    EXPECT_EQ(sessionEvents(thirdClient), QList<SessionEvent>{bound});

    // A mobile session with a device token losing its last connection stays,
    // announced without an address.
    delete thirdClient->connection;
    // The connection was deleted through the client, so the pointer is cleared to keep it from
    // dangling.
    thirdClient->connection = nullptr;
    pump();
    const SessionEvent unconnected{NetworkMessageType::UserSessionInfoUpdatedEvent, hash, 0};
    EXPECT_EQ(sessionEvents(first), QList<SessionEvent>{unconnected});
    EXPECT_EQ(sessionEvents(second), QList<SessionEvent>{unconnected});

    // Deleting the session object ends it at once; the pump that follows delivers the deleted
    // event.
    delete pool()->findUserSessionByUserSessionIdHash(hash);
    pump();
    const SessionEvent deleted{NetworkMessageType::UserSessionDeletedEvent, hash, 0};
    EXPECT_EQ(sessionEvents(first), QList<SessionEvent>{deleted});
    EXPECT_EQ(sessionEvents(second), QList<SessionEvent>{deleted});
    // Another user hears nothing of it.
    EXPECT_TRUE(sessionEvents(bob).isEmpty());
}

TEST_F(UserSessionInfoWatcherTest, DeletedEventReachesOnlyTheOthersAndGoneSessionsAnnounceNothing)
{
    Client *first = connectClient(createSession(kAlice));
    UserSession *leaving = createSession(kAlice);
    Client *leavingClient = connectClient(leaving);
    pump();
    drain(first);
    drain(leavingClient);
    const QByteArray hash = leaving->userSessionIdHash();
    // deleteLater defers the deletion to the next turn, which pump() runs.
    leaving->deleteLater();
    pump();
    EXPECT_EQ(sessionEvents(first),
              (QList<SessionEvent>{{NetworkMessageType::UserSessionDeletedEvent, hash, 0}}));
    // Only the first client's connection remains, so the leaving session's connection closed
    // together with the session.
    EXPECT_EQ(m_server->tcpConnectionPool()->connectionCount(), 1);

    // Created and deleted before the queued step runs: no created event.
    delete createSession(kAlice);
    pump();
    const QList<SessionEvent> events = sessionEvents(first);
    // A single event, the deleted one: the creation was never announced because the session was
    // already gone when the queued step ran.
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().type, NetworkMessageType::UserSessionDeletedEvent);
}

TEST_F(UserSessionInfoWatcherTest, ASessionBoundInItsCreatingTurnHearsOfItselfToo)
{
    const quint32 loopback = QHostAddress("127.0.0.1").toIPv4Address();
    Client *first = connectClient(createSession(kAlice));
    Client *loggingIn = connectClient();
    pump();
    drain(first);
    drain(loggingIn);

    // As a login does: create the session and bind the connection in one turn.
    UserSession *session = createSession(kAlice);
    // Binding in the same turn as the creation means that, when the queued step runs, the created
    // event already carries the loopback address.
    bind(loggingIn, session);
    pump();
    const QList<SessionEvent> expected = {
        {NetworkMessageType::UserSessionCreatedEvent, session->userSessionIdHash(), loopback},
        {NetworkMessageType::UserSessionInfoUpdatedEvent, session->userSessionIdHash(), loopback}};
    EXPECT_EQ(sessionEvents(loggingIn), expected);
    EXPECT_EQ(sessionEvents(first), expected);
}

} // namespace user_session_info_watcher_test
