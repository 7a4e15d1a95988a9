/*
 * Checks how the network message processor relays broadcasts from one client session to others:
 * typing state, attachment checksum progress, camera snapshots, the end of screen sharing and
 * remote user input. SetUp connects six sessions and drains their setup traffic, so each test
 * starts from empty inboxes. Each test relays a message as one connection hands it over, then
 * reads per-client counts in the fixed order of m_everyone. A refusal is checked as a single
 * ServerErrorEvent reaching the sender while everyone else receives nothing.
 */
#include "client_server_protocol/attachment/attachment_checksum_calculation_progress_broadcast.h"
#include "client_server_protocol/core/server_error_event.h"
#include "client_server_protocol/media/camera_snapshot_broadcast.h"
#include "client_server_protocol/media/notify_screen_sharing_finished_command.h"
#include "client_server_protocol/media/remote_control_enabled_event.h"
#include "client_server_protocol/media/remote_user_input_event.h"
#include "client_server_protocol/media/screen_sharing_finished_event.h"
#include "client_server_protocol/text_message/typing_state_broadcast.h"
#include "engine/attachment_engine.h"
#include "engine/text_message_engine.h"
#include "kestro_server_core/remote_control_access_keeper.h"
#include "log_capture.h"
#include "media_relay_test_support.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/text_message/text_message.h"

namespace {

namespace csp = client_server_protocol;
using media_relay_test::Client;
using media_relay_test::NetworkMessageType;
using session_test::kAlice;
using session_test::kBob;
using session_test::kCarol;
using session_test::kErin;

// Alice has two devices, bob two, carol and erin one each. Rooms: 10 {alice,
// bob}, 11 {alice, carol}, 12 {erin}. Every message goes through the
// processor as the sender's connection hands it over.
class BroadcastHandlersTest : public media_relay_test::MediaRelayFixture
{
protected:
    void SetUp() override
    {
        // The base fixture must set up first, since every connectedSession call below needs the
        // server and engine it creates.
        MediaRelayFixture::SetUp();
        // Only alice's and bob's first sessions keep their UserSession pointer, because tests set
        // remote-control grants and echo on exactly those sessions.
        m_alice = connectedSession(kAlice, &m_aliceSession);
        m_aliceOther = connectedSession(kAlice);
        m_bob = connectedSession(kBob, &m_bobSession);
        m_bobOther = connectedSession(kBob);
        m_carol = connectedSession(kCarol);
        m_erin = connectedSession(kErin);
        // This order fixes the position of each client in every expected count list: alice,
        // aliceOther, bob, bobOther, carol, erin.
        m_everyone = {m_alice, m_aliceOther, m_bob, m_bobOther, m_carol, m_erin};
        // Without this drain, messages produced while the sessions connected would show up in the
        // first count list of every test.
        for (Client *client : std::as_const(m_everyone)) {
            drain(client);
        }
    }

    // Returns one count per client in m_everyone order. The all-zero lists expected right after
    // earlier counts show that each call also takes the messages it counts.
    QList<int> countsOf(NetworkMessageType type) { return MediaRelayFixture::countsOf(m_everyone, type); }

    // Kept so tests can reach the session's remote-control access keeper and echo setting, which
    // the Client handle does not expose.
    UserSession *m_aliceSession = nullptr;
    UserSession *m_bobSession = nullptr;
    Client *m_alice = nullptr;
    Client *m_aliceOther = nullptr;
    Client *m_bob = nullptr;
    Client *m_bobOther = nullptr;
    Client *m_carol = nullptr;
    Client *m_erin = nullptr;
    QList<Client *> m_everyone;
};

TEST_F(BroadcastHandlersTest, TypingReachesTheRoomButNotTheSendingSession)
{
    // Whoever the client names, the room sees the sender typing.
    relay(m_alice, csp::TypingStateBroadcast(kCarol, 10, true, 77));
    const auto atBob = drainOfType<csp::TypingStateBroadcast>(m_bob, NetworkMessageType::TypingStateBroadcast);
    ASSERT_EQ(atBob.size(), 1);
    EXPECT_EQ(atBob.at(0)->userId(), kAlice);
    EXPECT_EQ(atBob.at(0)->roomId(), 10);
    EXPECT_TRUE(atBob.at(0)->isTyping());
    EXPECT_EQ(atBob.at(0)->editingTextMessageId(), 77);
    // Bob already drained his copy, so his slot reads 0. aliceOther and bobOther get one each, the
    // sending session and carol get none, and erin is outside room 10.
    EXPECT_EQ(countsOf(NetworkMessageType::TypingStateBroadcast), QList<int>({0, 1, 0, 1, 0, 0}));

    // Typing where one may not write is refused to the sender alone.
    relay(m_erin, csp::TypingStateBroadcast(kErin, 10, true, csp::TypingStateBroadcast::kNotEditing));
    EXPECT_EQ(countsOf(NetworkMessageType::TypingStateBroadcast), QList<int>({0, 0, 0, 0, 0, 0}));
}

TEST_F(BroadcastHandlersTest, ChecksumProgressReachesTheAttachmentsRoomSenderIncluded)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Message 300 in room 10 gives attachment 400 a room, which decides who may report on it and
    // who hears the report.
    m_engine->textMessageEngine()->createTextMessage(TextMessage(300, kAlice, 10, 0, TextMessageType::Regular,
                                                                 TextMarkupType::TextPlain, QString(),
                                                                 TextMessageProperties(), now, now));
    m_engine->attachmentEngine()->createAttachment(Attachment(400, 300, 10, AttachmentState::Initial,
                                                              QStringLiteral("a.bin"), 10, QByteArray(),
                                                              AttachmentProperties(), now, now));
    // Their events leave with the pass's commit, the room's data-sync request
    // after its quiet period: both drained before the relay.
    ASSERT_TRUE(waitUntilPassEnds(m_engine.get()));
    ASSERT_TRUE(waitForDataSyncFlush());
    for (Client *client : std::as_const(m_everyone)) {
        drain(client);
    }

    // Reports 6 bytes done for attachment 400.
    relay(m_alice, csp::AttachmentChecksumCalculationProgressBroadcast(400, 6));
    const auto atSender = drainOfType<csp::AttachmentChecksumCalculationProgressBroadcast>(
        m_alice, NetworkMessageType::AttachmentChecksumCalculationProgressBroadcast);
    ASSERT_EQ(atSender.size(), 1);
    EXPECT_EQ(atSender.at(0)->numberOfBytesDone(), 6);
    // The sender's own copy was drained just above, so its slot reads 0. Unlike typing, the sender
    // is included, as the drained copy at m_alice shows.
    EXPECT_EQ(countsOf(NetworkMessageType::AttachmentChecksumCalculationProgressBroadcast),
              QList<int>({0, 1, 1, 1, 0, 0}));

    // Only someone who may read the attachment's room reports on it: erin is
    // no member of room 10, and an unknown id has no room at all.
    const struct
    {
        const char *name;
        Client *from;
        qint64 attachmentId;
        QString refusal;
    } refused[] = {
        {"outsider", m_erin, 400, QStringLiteral("Permission denied: UserToRoomRelation not found by userId=5 and roomId=10.")},
        {"unknown attachment", m_alice, 999, QStringLiteral("Permission denied: Attachment not found by attachmentId=999.")},
    };
    // For each refused case, every client other than the sender must receive nothing, and the
    // sender exactly one error with the listed explanation.
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        relay(c.from, csp::AttachmentChecksumCalculationProgressBroadcast(c.attachmentId, 6));
        for (Client *client : std::as_const(m_everyone)) {
            const auto received = drain(client);
            if (client != c.from) {
                EXPECT_TRUE(received.isEmpty());
                continue;
            }
            ASSERT_EQ(received.size(), 1);
            ASSERT_EQ(received.at(0)->type(), NetworkMessageType::ServerErrorEvent);
            // The static_cast depends on the ASSERT on the message type just before it.
            EXPECT_EQ(static_cast<const csp::ServerErrorEvent &>(*received.at(0)).explanation(), c.refusal);
        }
    }
}

TEST_F(BroadcastHandlersTest, CameraSnapshotGoesToUsersSharingARoomAndOnlyForOneself)
{
    // Alice's snapshot reaches her own session, her other device, bob's two sessions through room
    // 10 and carol through room 11. Erin shares no room with her.
    relay(m_alice, csp::CameraSnapshotBroadcast(kAlice, "jpeg"));
    EXPECT_EQ(countsOf(NetworkMessageType::CameraSnapshotBroadcast), QList<int>({1, 1, 1, 1, 1, 0}));

    // Bob claims alice's user id, so the broadcast is refused and goes to no one.
    relay(m_bob, csp::CameraSnapshotBroadcast(kAlice, "forged"));
    const auto errors = drainOfType<csp::ServerErrorEvent>(m_bob, NetworkMessageType::ServerErrorEvent);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0)->explanation(), QStringLiteral("session->userId() != broadcast.userId()"));
    EXPECT_EQ(countsOf(NetworkMessageType::CameraSnapshotBroadcast), QList<int>({0, 0, 0, 0, 0, 0}));
    // Bob's error was already taken by drainOfType, so the all-zero list proves that no other
    // client got an error.
    EXPECT_EQ(countsOf(NetworkMessageType::ServerErrorEvent), QList<int>({0, 0, 0, 0, 0, 0})) << "the sender only";
}

TEST_F(BroadcastHandlersTest, ScreenSharingFinishedEndsTheRoomsGrantAndTellsTheRoom)
{
    // Grants are kept per room. Bob may control in room 10 and carol in room 11, so ending room 10
    // can be checked against room 11's grant.
    m_aliceSession->remoteControlAccessKeeper()->setRemoteControlEnabled(10, {kBob});
    m_aliceSession->remoteControlAccessKeeper()->setRemoteControlEnabled(11, {kCarol});
    // Drains whatever setting the grants sent out, so only the finish is counted below.
    for (Client *client : std::as_const(m_everyone)) {
        drain(client);
    }

    relay(m_alice, csp::NotifyScreenSharingFinishedCommand(10));
    const auto finished = drainOfType<csp::ScreenSharingFinishedEvent>(m_bob, NetworkMessageType::ScreenSharingFinishedEvent);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0)->roomId(), 10);
    EXPECT_EQ(finished.at(0)->screenPublisherUserId(), kAlice);
    // Bob drained his event above. aliceOther and bobOther get one each, and the sending session,
    // which has no echo here, gets none.
    EXPECT_EQ(countsOf(NetworkMessageType::ScreenSharingFinishedEvent), QList<int>({0, 1, 0, 1, 0, 0}));
    EXPECT_FALSE(m_aliceSession->remoteControlAccessKeeper()->isRemoteControlEnabled(kBob, 10));
    // Only the named room's grant is removed. Room 11's grant for carol survives the finish in
    // room 10.
    EXPECT_TRUE(m_aliceSession->remoteControlAccessKeeper()->isRemoteControlEnabled(kCarol, 11));

    // With the echo set like this, the sending session also receives its own event, as the next
    // count list shows with a 1 in alice's slot.
    setEcho(m_aliceSession, true, false);
    relay(m_alice, csp::NotifyScreenSharingFinishedCommand(11));
    // Room 11 holds alice and carol, so bob's sessions get nothing, while alice, aliceOther and
    // carol get one each.
    EXPECT_EQ(countsOf(NetworkMessageType::ScreenSharingFinishedEvent), QList<int>({1, 1, 0, 0, 1, 0}));
    EXPECT_FALSE(m_aliceSession->remoteControlAccessKeeper()->isRemoteControlEnabled(kCarol, 11));
}

TEST_F(BroadcastHandlersTest, ScreenSharingFinishedWithdrawsTheGrantFromItsUsers)
{
    m_aliceSession->remoteControlAccessKeeper()->setRemoteControlEnabled(10, {kBob});
    drain(m_bob);
    relay(m_alice, csp::NotifyScreenSharingFinishedCommand(10));
    const auto grants = drainOfType<csp::RemoteControlEnabledEvent>(m_bob, NetworkMessageType::RemoteControlEnabledEvent);
    ASSERT_EQ(grants.size(), 1);
    EXPECT_EQ(grants.at(0)->roomId(), 10);
    // Withdrawal is announced as a grant event for room 10 whose set of enabled users is empty.
    EXPECT_TRUE(grants.at(0)->enabledUserIds().values().isEmpty());
}

// Bob's first session shares its screen in room 10 and lets alice control it.
TEST_F(BroadcastHandlersTest, RemoteInputReachesOnlyTheSessionsThatGrantedItsSender)
{
    // Only this session of bob's grants alice control. bobOther grants nothing.
    m_bobSession->remoteControlAccessKeeper()->setRemoteControlEnabled(10, {kAlice});
    for (Client *client : std::as_const(m_everyone)) {
        drain(client);
    }
    // received holds the expected RemoteUserInputEvent count per client in m_everyone order.
    // refused means the sender alone must get one ServerErrorEvent.
    struct Case
    {
        const char *name;
        Client *from;
        csp::RemoteUserInputEvent event;
        QList<int> received;
        bool refused;
    };
    const QList<Case> cases = {
        {"granted", m_alice, csp::RemoteUserInputEvent(10, kAlice, kBob, "key"), {0, 0, 1, 0, 0, 0}, false},
        {"grantedFromAnotherDevice", m_aliceOther, csp::RemoteUserInputEvent(10, kAlice, kBob, "key"),
         {0, 0, 1, 0, 0, 0}, false},
        {"otherRoom", m_alice, csp::RemoteUserInputEvent(11, kAlice, kBob, "key"), {0, 0, 0, 0, 0, 0}, false},
        {"slaveWithoutGrant", m_bob, csp::RemoteUserInputEvent(10, kBob, kAlice, "key"), {0, 0, 0, 0, 0, 0}, false},
        {"inAnotherUsersName", m_carol, csp::RemoteUserInputEvent(10, kAlice, kBob, "key"), {0, 0, 0, 0, 0, 0},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        relay(c.from, c.event);
        QList<int> received;
        for (Client *client : std::as_const(m_everyone)) {
            // Each case's counts stand alone only because the previous case's messages are taken
            // here, as the single event expected after the loop confirms.
            const QList<NetworkMessageType> types = typesReceived(client);
            received.append(int(types.count(NetworkMessageType::RemoteUserInputEvent)));
            const int errors = int(types.count(NetworkMessageType::ServerErrorEvent));
            EXPECT_EQ(errors, c.refused && client == c.from ? 1 : 0);
        }
        EXPECT_EQ(received, c.received);
    }

    // The payload and both user ids must come through as sent.
    relay(m_alice, csp::RemoteUserInputEvent(10, kAlice, kBob, "click"));
    const auto relayed = drainOfType<csp::RemoteUserInputEvent>(m_bob, NetworkMessageType::RemoteUserInputEvent);
    ASSERT_EQ(relayed.size(), 1);
    EXPECT_EQ(relayed.at(0)->eventData(), QByteArray("click"));
    EXPECT_EQ(relayed.at(0)->masterUserId(), kAlice);
    EXPECT_EQ(relayed.at(0)->slaveUserId(), kBob);

    relay(m_carol, csp::RemoteUserInputEvent(10, kAlice, kBob, "key"));
    const auto refused = drainOfType<csp::ServerErrorEvent>(m_carol, NetworkMessageType::ServerErrorEvent);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.at(0)->explanation(), QStringLiteral("session->userId() != event.masterUserId()"));
}

} // namespace
