/*
 * Drives a live UdpDatagramProcessor on a free loopback port with UdpTestPeer clients, each
 * registered as a session with its own random key and an intercom summary of the rooms it listens
 * to and talks in. A peer's address is known to the relay only after it sends a datagram, so the
 * tests announce peers with pings and resend frames until one arrives. The checks cover who gets a
 * relayed frame and under which key, voice echo, datagrams that must be dropped, the log for
 * unknown hashes, the pool's reports and the exit when the port is taken.
 */
#include "udp_test_peer.h"

#include "client_server_protocol/media/transmit_audio_frame_command.h"
#include "client_server_protocol/session/ping_request.h"
#include "log_capture.h"
#include "persistent_data_entities/intercom/intercom_peers.h"
#include "persistent_data_entities/intercom/user_intercom_summary.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "udp_datagram_processor/udp_datagram_processor.h"

#include <gtest/gtest.h>

namespace {

using udp_test::UdpTestPeer;
using udp_test::waitUntil;

QByteArray udpTestSessionId(char fill)
{
    // 32 bytes of one character, so each fill gives a distinct session id, e.g. 'a' for a talker
    // and 'b' for a listener.
    return QByteArray(32, fill);
}

UserIntercomSummary udpTestSummary(qint64 userId, const QList<qint64> &listen, const QList<qint64> &talk)
{
    // Listen rooms first, talk rooms second; the last two peer lists stay empty in every test
    // here.
    return UserIntercomSummary(userId, IntercomPeers(listen), IntercomPeers(talk), IntercomPeers(), IntercomPeers());
}

UserToRoomRelationSet udpTestRelations(const QList<QPair<qint64, qint64>> &userAndRoomIds)
{
    UserToRoomRelationSet set;
    for (const auto &pair : userAndRoomIds) {
        // Only the user and room ids matter here; a user listed with two rooms, as user 2 below,
        // gets one relation per room.
        set.insert(UserToRoomRelation(pair.first, pair.second, UserToRoomRelationProperties()));
    }
    return set;
}

// One relay on a free port with the sessions the test registers; every
// session gets a key and a peer socket.
class UdpRelayFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The port was only free when probed, so something else could still take it before the
        // relay binds.
        m_port = udp_test::freeUdpPort();
        m_processor.restartUdpListener(m_port);
    }

    UdpTestPeer *addSession(qint64 userId, char idFill, const UserIntercomSummary &summary)
    {
        const QByteArray id = udpTestSessionId(idFill);
        // The fixture owns the peer through m_peers, so the returned raw pointer stays valid for
        // the whole test.
        auto *peer = new UdpTestPeer(id, AesCrypt::generateKey());
        m_peers.emplace_back(peer);
        // Registered under the session id and the hash the peer puts in front of every datagram;
        // key and summary are then set by the same id.
        m_processor.createUdpConnection(userId, id, peer->userSessionIdHash());
        m_processor.setUdpCryptKey(id, peer->key());
        m_processor.setUserIntercomSummary(id, summary);
        return peer;
    }

    // A datagram that names the session, so the relay learns where it is;
    // a ping carries nothing to relay.
    void announce(UdpTestPeer *peer) { peer->send(m_port, client_server_protocol::PingRequest()); }

    // Sends the frame from the talker until the listener has a datagram.
    bool relayUntilReceived(UdpTestPeer *talker, UdpTestPeer *listener, const QByteArray &frame)
    {
        // Each round re-announces the listener, sends one frame and waits 100 ms; rounds repeat
        // for up to 30 s, which covers a relay not yet bound. Several rounds may each deliver a
        // frame.
        return waitUntil([&] {
            announce(listener);
            talker->send(m_port, client_server_protocol::TransmitAudioFrameCommand(frame));
            return waitUntil([&] { return listener->hasPendingDatagrams(); }, 100);
        });
    }

    quint16 m_port = 0;
    UdpDatagramProcessor m_processor{nullptr};
    std::vector<std::unique_ptr<UdpTestPeer>> m_peers;
};

TEST_F(UdpRelayFixture, FrameReachesListenersOfTheTalkRoomOnlyUnderTheirOwnKeys)
{
    // Users 1 and 4 belong to room 5 only, user 2 to rooms 5 and 6, user 3 to no room.
    m_processor.setUserToRoomRelations(udpTestRelations({{1, 5}, {2, 5}, {2, 6}, {4, 5}}));
    UdpTestPeer *talker = addSession(1, 'a', udpTestSummary(1, {}, {5}));
    UdpTestPeer *listener = addSession(2, 'b', udpTestSummary(2, {5}, {}));
    // Each bystander misses one condition: session 'c' listens to room 6 instead of 5, user 3
    // listens to room 5 without belonging to it, user 4 belongs but only talks.
    UdpTestPeer *otherRoomListener = addSession(2, 'c', udpTestSummary(2, {6}, {}));
    UdpTestPeer *notMember = addSession(3, 'd', udpTestSummary(3, {5}, {}));
    UdpTestPeer *memberNotListening = addSession(4, 'e', udpTestSummary(4, {}, {5}));
    for (UdpTestPeer *peer : {otherRoomListener, notMember, memberNotListening}) {
        announce(peer);
    }

    ASSERT_TRUE(relayUntilReceived(talker, listener, QByteArrayLiteral("frame-1")));
    const QList<udp_test::ReceivedFrame> frames = listener->takeFrames();
    ASSERT_FALSE(frames.isEmpty());
    const udp_test::ReceivedFrame &frame = frames.first();
    // takeFrames decrypts with the listener's key, so this match shows the relay encrypted the
    // frame for this listener.
    EXPECT_EQ(frame.userSessionId, listener->userSessionId());
    EXPECT_EQ(frame.event.senderUserId(), 1);
    EXPECT_GE(frame.event.audioChannelId(), 1);
    EXPECT_EQ(frame.event.serializedAudioFrame(), QByteArrayLiteral("frame-1"));

    // A second talker of the same user has its own channel.
    UdpTestPeer *secondTalker = addSession(1, 'f', udpTestSummary(1, {}, {5}));
    ASSERT_TRUE(relayUntilReceived(secondTalker, listener, QByteArrayLiteral("frame-2")));
    const QList<udp_test::ReceivedFrame> secondFrames = listener->takeFrames();
    ASSERT_FALSE(secondFrames.isEmpty());
    // last() is the newest frame, which is frame-2 even if a frame-1 from a retried round came in
    // late.
    EXPECT_EQ(secondFrames.last().event.serializedAudioFrame(), QByteArrayLiteral("frame-2"));
    EXPECT_NE(secondFrames.last().event.audioChannelId(), frame.event.audioChannelId());

    // The others announced themselves before this frame (one socket reads in
    // arrival order), so the relay knew where they were.
    for (UdpTestPeer *peer : {otherRoomListener, notMember, memberNotListening}) {
        announce(peer);
    }
    ASSERT_TRUE(relayUntilReceived(talker, listener, QByteArrayLiteral("frame-3")));
    // Gives any wrongly relayed copy 200 ms to arrive before the negative checks.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_FALSE(otherRoomListener->hasPendingDatagrams());
    EXPECT_FALSE(notMember->hasPendingDatagrams());
    EXPECT_FALSE(memberNotListening->hasPendingDatagrams());
    EXPECT_FALSE(talker->hasPendingDatagrams()) << "no voice echo asked for";
}

TEST_F(UdpRelayFixture, VoiceEchoLetsTheTalkerHearItself)
{
    m_processor.setUserToRoomRelations(udpTestRelations({{1, 5}}));
    UdpTestPeer *talker = addSession(1, 'a', udpTestSummary(1, {5}, {5}));
    m_processor.setVoiceEchoEnabled(talker->userSessionId(), true);

    // The talker is its own listener, so each round's ping announces the talker's address.
    ASSERT_TRUE(relayUntilReceived(talker, talker, QByteArrayLiteral("echo")));
    const QList<udp_test::ReceivedFrame> frames = talker->takeFrames();
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_EQ(frames.first().userSessionId, talker->userSessionId());
    EXPECT_EQ(frames.first().event.serializedAudioFrame(), QByteArrayLiteral("echo"));
}

// Datagrams that must be dropped, each sent before a good frame from the same
// talker: the listener gets exactly the good one.
TEST_F(UdpRelayFixture, DropsDatagramsThatDoNotProveTheirSession)
{
    m_processor.setUserToRoomRelations(udpTestRelations({{1, 5}, {2, 5}}));
    UdpTestPeer *talker = addSession(1, 'a', udpTestSummary(1, {}, {5}));
    UdpTestPeer *listener = addSession(2, 'b', udpTestSummary(2, {5}, {}));
    ASSERT_TRUE(relayUntilReceived(talker, listener, QByteArrayLiteral("warm-up")));
    listener->takeFrames();

    // Same session id, hence the same hash, but another key.
    UdpTestPeer wrongKey(talker->userSessionId(), AesCrypt::generateKey());
    const client_server_protocol::TransmitAudioFrameCommand bad(QByteArrayLiteral("bad"));
    const struct
    {
        const char *name;
        QByteArray datagram;
    } cases[] = {
        {"wrong inner session id", talker->datagramFor(bad, udpTestSessionId('z'))},
        {"wrong key", wrongKey.datagramFor(bad, talker->userSessionId())},
        {"not a list", QByteArrayLiteral("\x18\x10\x00")},
        {"hash only",
         udp_datagram_processor_impl::udp_datagram_codec::writeClientDatagram(talker->userSessionIdHash(), {})
             .left(21)},
        {"block shorter than an IV",
         udp_datagram_processor_impl::udp_datagram_codec::writeClientDatagram(talker->userSessionIdHash(),
                                                                              QByteArray(5, 'x'))},
        {"another message type", talker->datagramFor(client_server_protocol::AudioFrameEvent(1, 1, "bad"),
                                                     talker->userSessionId())},
    };
    // Every bad datagram leaves through the talker's own socket, so the relay sees the talker's
    // address and only the content can get it dropped.
    for (const auto &testCase : cases) {
        talker->sendRaw(m_port, testCase.datagram);
    }
    // Sent last from the same socket; a relayed bad datagram would show up among the frames next
    // to this one.
    talker->send(m_port, client_server_protocol::TransmitAudioFrameCommand(QByteArrayLiteral("good")));

    QList<udp_test::ReceivedFrame> frames;
    ASSERT_TRUE(waitUntil([&] {
        frames += listener->takeFrames();
        return !frames.isEmpty();
    }));
    // A further 200 ms so a frame arriving after the first is counted too.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    frames += listener->takeFrames();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames.first().event.serializedAudioFrame(), QByteArrayLiteral("good"));
}

TEST_F(UdpRelayFixture, SpoofedDatagramWithAKnownHashDoesNotRedirectTheAudio)
{
    m_processor.setUserToRoomRelations(udpTestRelations({{1, 5}, {2, 5}}));
    UdpTestPeer *talker = addSession(1, 'a', udpTestSummary(1, {}, {5}));
    UdpTestPeer *listener = addSession(2, 'b', udpTestSummary(2, {5}, {}));
    ASSERT_TRUE(relayUntilReceived(talker, listener, QByteArrayLiteral("warm-up")));
    listener->takeFrames();

    // Knows the listener's hash, not its key.
    UdpTestPeer spoofer(listener->userSessionId(), AesCrypt::generateKey());
    // The ping carries the listener's hash from the spoofer's own address; had the relay moved the
    // listener there, the next frame would reach the spoofer.
    spoofer.send(m_port, client_server_protocol::PingRequest());
    // Lets the relay handle the ping before the frame goes out.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    talker->send(m_port, client_server_protocol::TransmitAudioFrameCommand(QByteArrayLiteral("private")));

    ASSERT_TRUE(waitUntil([&] { return listener->hasPendingDatagrams(); }));
    EXPECT_EQ(listener->takeFrames().first().event.serializedAudioFrame(), QByteArrayLiteral("private"));
    EXPECT_FALSE(spoofer.hasPendingDatagrams());
}

TEST_F(UdpRelayFixture, UnknownHashesAreLoggedOncePerIntervalWithACount)
{
    LogCapture log;
    UdpTestPeer stranger(udpTestSessionId('q'), AesCrypt::generateKey());
    const QString text = QStringLiteral("UdpConnection not found by userSessionIdHash");
    // Repeated until the socket is bound; every further one within 10 s is only counted.
    ASSERT_TRUE(waitUntil([&] {
        stranger.send(m_port, client_server_protocol::PingRequest());
        return waitUntil([&] { return log.contains(QtCriticalMsg, text); }, 50);
    }));
    for (int i = 0; i < 3; ++i) {
        stranger.send(m_port, client_server_protocol::PingRequest());
    }
    // Time for the three later pings to be handled before counting.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
    EXPECT_EQ(log.count(text), 1);
}

TEST_F(UdpRelayFixture, PoolRefusesADuplicateSessionAndReportsAnUnknownDelete)
{
    LogCapture log;
    m_processor.createUdpConnection(1, udpTestSessionId('a'), QByteArray(16, 'h'));
    // The same session id again: this create is the one reported as a duplicate.
    m_processor.createUdpConnection(1, udpTestSessionId('a'), QByteArray(16, 'h'));
    m_processor.deleteUdpConnectionByUserSessionId(udpTestSessionId('a'));
    // Nothing is left to delete, so this call logs the unknown-id report waited for below.
    m_processor.deleteUdpConnectionByUserSessionId(udpTestSessionId('a'));
    ASSERT_TRUE(waitUntil([&] {
        return log.contains(QtCriticalMsg, QStringLiteral("UdpConnection not found by userSessionId"));
    }));
    EXPECT_EQ(log.count(QStringLiteral("This UdpConnectionPool contains UdpConnection with given userSessionId")), 1);
}

TEST(UdpDatagramProcessorDeathTest, PortThatCannotBeBoundEndsTheProcessWithCode1)
{
    // The occupant holds the port on every address while the child runs the event loop; if exec()
    // returns, std::_Exit passes its result on without running destructors. The test needs exit
    // code 1 and the bind message in the child's stderr.
    EXPECT_EXIT(
        {
            QUdpSocket occupant;
            occupant.bind(QHostAddress::Any, 0);
            UdpDatagramProcessor processor(nullptr);
            processor.restartUdpListener(occupant.localPort());
            std::_Exit(QCoreApplication::exec());
        },
        ::testing::ExitedWithCode(1), "Failed to bind UDP socket to port:");
}

} // namespace
