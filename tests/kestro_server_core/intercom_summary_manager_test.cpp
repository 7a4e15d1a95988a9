/*
 * Tests how IntercomSummaryManager merges the UserIntercomSummary of each of a user's sessions
 * into one summary per user. The merged summary is sent as UserIntercomSummaryUpdatedEvent to the
 * user's own connections and to users who share a room with them. Setting a session's summary, or
 * deleting a session that had one, recomputes the union and sends it. Deleting a session with
 * nothing to remove sends nothing. A last test checks how the event is written to and read from an
 * argument list.
 */
#include "session_test_support.h"

#include "client_server_protocol/media/user_intercom_summary_updated_event.h"
#include "kestro_server_core/intercom_summary_manager.h"

namespace intercom_summary_manager_test {

using namespace session_test;
using client_server_protocol::NetworkMessageType;
using client_server_protocol::UserIntercomSummaryUpdatedEvent;

class IntercomSummaryManagerTest : public SessionFixture
{
protected:
    // Drains the client's summary events and returns the summaries in arrival order.
    QList<UserIntercomSummary> intercomEvents(Client *client)
    {
        QList<UserIntercomSummary> result;
        for (const auto &event :
             drainOfType<UserIntercomSummaryUpdatedEvent>(client, NetworkMessageType::UserIntercomSummaryUpdatedEvent)) {
            result.append(event->userIntercomSummary());
        }
        return result;
    }

    // Summary whose first peer list holds the given rooms and whose other three lists are empty.
    static UserIntercomSummary listening(qint64 userId, const QList<qint64> &roomIds)
    {
        return UserIntercomSummary(userId, IntercomPeers(roomIds), IntercomPeers(), IntercomPeers(), IntercomPeers());
    }
};

TEST_F(IntercomSummaryManagerTest, RoomMatesReceiveTheUnionOverTheUsersSessions)
{
    UserSession *first = createSession(kAlice);
    UserSession *second = createSession(kAlice);
    Client *alice = connectClient(first);
    connectClient(second);
    Client *bob = connectClient(createSession(kBob));
    Client *dave = connectClient(createSession(kDave));
    Client *frank = connectClient(createSession(kFrank));
    // pump and drain clear start-up traffic so only summary changes are counted.
    pump();
    for (Client *client : {alice, bob, dave, frank}) {
        drain(client);
    }

    first->setUserIntercomSummary(listening(kAlice, {3, 7}));
    second->setUserIntercomSummary(listening(kAlice, {5, 7}));
    // The union of {3, 7} and {5, 7} is {3, 5, 7}; each session change sends the current union, so
    // two events arrive.
    const UserIntercomSummary united = listening(kAlice, {3, 5, 7});
    EXPECT_EQ(m_server->intercomSummaryManager()->userIntercomSummary(kAlice), united);
    EXPECT_EQ(intercomEvents(bob), (QList<UserIntercomSummary>{listening(kAlice, {3, 7}), united}));
    EXPECT_EQ(intercomEvents(alice), (QList<UserIntercomSummary>{listening(kAlice, {3, 7}), united}));
    // Neither an administrator nor a user without a shared room.
    EXPECT_TRUE(intercomEvents(dave).isEmpty());
    EXPECT_TRUE(intercomEvents(frank).isEmpty());

    // A session's end takes its rooms out of the union.
    delete first;
    // Deleting the first session leaves only the second's {5, 7}.
    EXPECT_EQ(intercomEvents(bob), QList<UserIntercomSummary>{listening(kAlice, {5, 7})});
    // An empty session ends silently.
    delete createSession(kAlice);
    // The deleted session had no summary, so the union is unchanged and bob gets no event.
    EXPECT_TRUE(intercomEvents(bob).isEmpty());
}

TEST_F(IntercomSummaryManagerTest, UsersWithoutSessionsOrRooms)
{
    // A user without sessions still yields a non-null summary with her id and no rooms.
    const UserIntercomSummary empty = listening(kErin, {});
    EXPECT_EQ(m_server->intercomSummaryManager()->userIntercomSummary(kErin), empty);
    EXPECT_FALSE(empty.isNull());

    // Dave shares no room: his change reaches nobody else (the engine counts
    // a user without rooms as sharing them with himself).
    Client *bob = connectClient(createSession(kBob));
    UserSession *daveSession = createSession(kDave);
    Client *dave = connectClient(daveSession);
    pump();
    drain(bob);
    drain(dave);
    daveSession->setUserIntercomSummary(listening(kDave, {10}));
    EXPECT_TRUE(intercomEvents(bob).isEmpty());
    // Only dave's own connection receives his change.
    EXPECT_EQ(intercomEvents(dave), QList<UserIntercomSummary>{listening(kDave, {10})});
}

TEST(UserIntercomSummaryUpdatedEventTest, NullWritesFiveElementsAndReadingNormalisesRooms)
{
    // A null event still writes all five elements, with user id 0.
    const ArgList nullArgs = UserIntercomSummaryUpdatedEvent().toArgs();
    EXPECT_EQ(nullArgs.count(), 5);
    qint64 userId = -1;
    EXPECT_TRUE(nullArgs.getInt64(0, &userId));
    EXPECT_EQ(userId, 0);

    ArgList unsorted;
    unsorted.appendInt64(7);
    unsorted.appendInt64List({9, 2, 9});
    unsorted.appendInt64List({});
    unsorted.appendInt64List({4});
    unsorted.appendInt64List({});
    // Reading sorts each room list and removes duplicates: {9, 2, 9} becomes {2, 9}.
    const UserIntercomSummaryUpdatedEvent read = UserIntercomSummaryUpdatedEvent::fromArgs(unsorted);
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.userIntercomSummary(), UserIntercomSummary(7, IntercomPeers({2, 9}), IntercomPeers(),
                                                              IntercomPeers({4}), IntercomPeers()));

    ArgList shortList;
    shortList.appendInt64(7);
    shortList.appendInt64List({1});
    // Fewer than five elements make fromArgs return a null event.
    EXPECT_TRUE(UserIntercomSummaryUpdatedEvent::fromArgs(shortList).isNull());
}

} // namespace intercom_summary_manager_test
