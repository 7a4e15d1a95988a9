/*
 * Tests the remote-control grants that one sharing session keeps per room. Changing a room's
 * enabled set sends a RemoteControlEnabledEvent carrying the whole new set to every user in it and
 * to every user just dropped from it. Repeated or empty changes send nothing. A new session of a
 * granted user makes all of that user's sessions hear the grants again. Ending the sharing session
 * withdraws each grant with an empty set. The fixture connects one client per user, and
 * grantsReceived drains a client into comparable records.
 */
#include "client_server_protocol/media/remote_control_enabled_event.h"
#include "kestro_server_core/remote_control_access_keeper.h"
#include "session_test_support.h"

#include <gtest/gtest.h>

namespace {

using client_server_protocol::NetworkMessageType;
using client_server_protocol::RemoteControlEnabledEvent;
using session_test::Client;
using session_test::kAlice;
using session_test::kBob;
using session_test::kCarol;
using session_test::kDave;
using session_test::kErin;

// What one RemoteControlEnabledEvent said: allowing user, room, enabled users.
struct RemoteControlGrant
{
    qint64 allower;
    qint64 roomId;
    QList<qint64> enabled;

    // The defaulted equality compares the enabled list element by element, so the order of ids
    // matters in the expectations.
    friend bool operator==(const RemoteControlGrant &, const RemoteControlGrant &) = default;
    // gtest calls this to print a grant when an expectation fails.
    friend void PrintTo(const RemoteControlGrant &grant, std::ostream *out)
    {
        *out << "{" << grant.allower << ", " << grant.roomId << ", [";
        for (qint64 id : grant.enabled) {
            *out << id << " ";
        }
        *out << "]}";
    }
};

// Alice's session shares its screen; bob, carol and dave may be granted
// control. Every user has one connected session.
class RemoteControlAccessKeeperTest : public session_test::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Alice's session is made first and reused in the loop, so alice, like every other user,
        // has exactly one connected session.
        m_sharer = createSession(kAlice);
        for (qint64 userId : {kAlice, kBob, kCarol, kDave, kErin}) {
            UserSession *session = userId == kAlice ? m_sharer : createSession(userId);
            m_clientByUser.insert(userId, connectClient(session));
        }
        // Pumping and then draining every client discards the messages caused by connecting, so
        // the tests count only what their own steps cause.
        pump();
        for (Client *client : std::as_const(m_clientByUser)) {
            drain(client);
        }
    }

    // The keeper belongs to the sharer session, so this is only usable while m_sharer is set.
    RemoteControlAccessKeeper *keeper() const { return m_sharer->remoteControlAccessKeeper(); }

    // Draining consumes the client's messages: each call sees only events sent since the previous
    // drain of that client, and messages of other types are thrown away.
    QList<RemoteControlGrant> grantsReceived(Client *client)
    {
        QList<RemoteControlGrant> grants;
        for (const auto &event : drainOfType<RemoteControlEnabledEvent>(client, NetworkMessageType::RemoteControlEnabledEvent)) {
            grants.append({event->allowerUserId(), event->roomId(), event->enabledUserIds().values()});
        }
        return grants;
    }

    QList<RemoteControlGrant> grantsReceived(qint64 userId) { return grantsReceived(m_clientByUser.value(userId)); }

    UserSession *m_sharer = nullptr;
    QHash<qint64, Client *> m_clientByUser;
};

TEST_F(RemoteControlAccessKeeperTest, ChangingTheSetTellsTheNewUsersAndThoseWhoLostIt)
{
    // Example: granting {bob, carol} in room 10 sends {alice, 10, [bob, carol]} to both, while
    // dave, who is not in the set, hears nothing.
    keeper()->setRemoteControlEnabled(10, {kBob, kCarol});
    EXPECT_EQ(grantsReceived(kBob), QList<RemoteControlGrant>({{kAlice, 10, {kBob, kCarol}}}));
    EXPECT_EQ(grantsReceived(kCarol), QList<RemoteControlGrant>({{kAlice, 10, {kBob, kCarol}}}));
    EXPECT_TRUE(grantsReceived(kDave).isEmpty());

    keeper()->setRemoteControlEnabled(10, {kCarol, kDave});
    // Bob lost the grant and is told the new set, which is empty for him. Carol kept it and dave
    // gained it, and both get the full set {carol, dave}.
    EXPECT_EQ(grantsReceived(kBob), QList<RemoteControlGrant>({{kAlice, 10, {}}}));
    EXPECT_EQ(grantsReceived(kCarol), QList<RemoteControlGrant>({{kAlice, 10, {kCarol, kDave}}}));
    EXPECT_EQ(grantsReceived(kDave), QList<RemoteControlGrant>({{kAlice, 10, {kCarol, kDave}}}));
    EXPECT_TRUE(grantsReceived(kAlice).isEmpty()) << "the sharer is told nothing";

    EXPECT_FALSE(keeper()->isRemoteControlEnabled(kBob, 10));
    EXPECT_TRUE(keeper()->isRemoteControlEnabled(kCarol, 10));
    EXPECT_FALSE(keeper()->isRemoteControlEnabled(kCarol, 11)) << "a room without a grant";
}

TEST_F(RemoteControlAccessKeeperTest, UnchangedOrEmptySetsWithoutAGrantSendNothing)
{
    // Room 11 never had a grant, so clearing it has nobody to tell.
    keeper()->setRemoteControlEnabled(11, {});
    EXPECT_TRUE(grantsReceived(kBob).isEmpty());

    keeper()->setRemoteControlEnabled(10, {kBob});
    keeper()->setRemoteControlEnabled(10, {kBob});
    EXPECT_EQ(grantsReceived(kBob).size(), 1) << "the same set twice is sent once";

    keeper()->setRemoteControlEnabled(10, {});
    EXPECT_EQ(grantsReceived(kBob), QList<RemoteControlGrant>({{kAlice, 10, {}}}));
    EXPECT_FALSE(keeper()->isRemoteControlEnabled(kBob, 10));
    keeper()->setRemoteControlEnabled(10, {});
    // Room 10 is already empty here, so neither clearing it again nor disabling the room sends
    // anything.
    keeper()->disableRemoteControlInRoom(10);
    EXPECT_TRUE(grantsReceived(kBob).isEmpty()) << "nothing left to withdraw";
}

TEST_F(RemoteControlAccessKeeperTest, GrantedUsersNewSessionHearsTheGrantsAgainOnAllItsSessions)
{
    keeper()->setRemoteControlEnabled(10, {kBob, kCarol});
    keeper()->setRemoteControlEnabled(11, {kCarol});
    keeper()->setRemoteControlEnabled(12, {kBob});
    // These drains only discard the first announcements, so the checks below see just the repeat
    // caused by the new session.
    for (qint64 userId : {kBob, kCarol}) {
        grantsReceived(userId);
    }

    // The client connects without a session and is bound in the same turn as the session's
    // creation, so no queued reaction runs before the binding.
    Client *carolSecond = connectClient();
    UserSession *session = createSession(kCarol);
    bind(carolSecond, session);
    // Carol holds grants in rooms 10 and 11 but not in room 12, so she hears only those two, in
    // room order.
    const QList<RemoteControlGrant> expected = {{kAlice, 10, {kBob, kCarol}}, {kAlice, 11, {kCarol}}};
    EXPECT_EQ(grantsReceived(carolSecond), expected);
    EXPECT_EQ(grantsReceived(kCarol), expected) << "the older session hears it again";
    // Bob's grants are not repeated, because the new session is carol's.
    EXPECT_TRUE(grantsReceived(kBob).isEmpty());

    // The sharing user's own second session does not touch this session's grants.
    connectClient(createSession(kAlice));
    pump();
    EXPECT_TRUE(grantsReceived(kCarol).isEmpty());
    EXPECT_TRUE(keeper()->isRemoteControlEnabled(kCarol, 11));
}

TEST_F(RemoteControlAccessKeeperTest, EndOfTheSharingSessionWithdrawsEveryGrant)
{
    keeper()->setRemoteControlEnabled(10, {kBob, kCarol});
    keeper()->setRemoteControlEnabled(11, {kCarol});
    // A second session of bob shares too, with grants of its own.
    UserSession *bobSharer = createSession(kBob);
    bobSharer->remoteControlAccessKeeper()->setRemoteControlEnabled(10, {kAlice});
    EXPECT_EQ(grantsReceived(kAlice), QList<RemoteControlGrant>({{kBob, 10, {kAlice}}}));
    // Bob hears room 10 twice: once when it is set, and again because his new sharing session is a
    // new session of a granted user.
    EXPECT_EQ(grantsReceived(kBob), QList<RemoteControlGrant>({{kAlice, 10, {kBob, kCarol}}, {kAlice, 10, {kBob, kCarol}}}))
        << "set, then repeated for bob's new session";
    grantsReceived(kCarol);

    // A new session of a granted user whose announcement is still queued
    // when the sharer goes: the queued call goes with the keeper.
    Client *carolSecondClient = connectClient();
    bind(carolSecondClient, createSession(kCarol));
    // The sharer is deleted before pump runs, so carol's queued announcement for her second
    // session never runs.
    delete m_sharer;
    m_sharer = nullptr;
    pump();

    // The grants are withdrawn as empty sets: bob's for room 10, and carol's for rooms 10 and 11
    // on both of her sessions.
    EXPECT_EQ(grantsReceived(kBob), QList<RemoteControlGrant>({{kAlice, 10, {}}}));
    EXPECT_EQ(grantsReceived(kCarol), QList<RemoteControlGrant>({{kAlice, 10, {}}, {kAlice, 11, {}}}));
    EXPECT_EQ(grantsReceived(carolSecondClient), QList<RemoteControlGrant>({{kAlice, 10, {}}, {kAlice, 11, {}}}));
    // Bob's own keeper is a separate object and keeps its grant to alice.
    EXPECT_TRUE(bobSharer->remoteControlAccessKeeper()->isRemoteControlEnabled(kAlice, 10));

    // Sessions created later hear nothing from the gone keeper.
    Client *bobLater = connectClient(createSession(kBob));
    pump();
    EXPECT_TRUE(grantsReceived(bobLater).isEmpty());
}

} // namespace
