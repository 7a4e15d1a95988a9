#include "../udp_datagram_processor/udp_test_peer.h"

#include "client_server_protocol/media/transmit_audio_frame_command.h"
#include "client_server_protocol/session/ping_request.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/udp_datagram_processor_handler.h"
#include "persistent_data_entities/intercom/intercom_peers.h"
#include "session_test_support.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// The server's relay on the TCP listener's port number, fed by the sessions.
class UdpRelayServerTest : public session_test::SessionFixture
{
protected:
    UserSession *talkingSession(qint64 userId, const QList<qint64> &listen, const QList<qint64> &talk)
    {
        UserSession *session = createSession(userId);
        pump(); // the session's first UDP key
        session->setUserIntercomSummary(
            UserIntercomSummary(userId, IntercomPeers(listen), IntercomPeers(talk), IntercomPeers(), IntercomPeers()));
        return session;
    }

    // Sends Alice's audio frame until the listener reads one; false when none
    // came in time.
    bool relaysTo(quint16 port, udp_test::UdpTestPeer &talker, udp_test::UdpTestPeer &listener)
    {
        const client_server_protocol::TransmitAudioFrameCommand frame(QByteArrayLiteral("hello"));
        return udp_test::waitUntil([&] {
            listener.send(port, client_server_protocol::PingRequest());
            talker.send(port, frame);
            return udp_test::waitUntil([&] { return listener.hasPendingDatagrams(); }, 100);
        });
    }
};

TEST_F(UdpRelayServerTest, SessionsReachTheRelayOnTheListenPortAndMembershipChangesFollow)
{
    m_server->restartTcpUdpListeners();
    const quint16 port = m_server->listeningHostPort().port();
    ASSERT_NE(port, 0);

    // Room 10 holds Alice and Bob; Dave joins it later.
    UserSession *alice = talkingSession(session_test::kAlice, {}, {10});
    UserSession *bob = talkingSession(session_test::kBob, {10}, {});
    UserSession *dave = talkingSession(session_test::kDave, {10}, {});
    ASSERT_FALSE(alice->udpCryptKey().isEmpty());
    udp_test::UdpTestPeer aliceClient(alice->userSessionId(), alice->udpCryptKey());
    udp_test::UdpTestPeer bobClient(bob->userSessionId(), bob->udpCryptKey());
    udp_test::UdpTestPeer daveClient(dave->userSessionId(), dave->udpCryptKey());

    const client_server_protocol::TransmitAudioFrameCommand frame(QByteArrayLiteral("hello"));
    auto relayTo = [&](udp_test::UdpTestPeer &listener) {
        return udp_test::waitUntil([&] {
            listener.send(port, client_server_protocol::PingRequest());
            aliceClient.send(port, frame);
            return udp_test::waitUntil([&] { return listener.hasPendingDatagrams(); }, 100);
        });
    };
    ASSERT_TRUE(relayTo(bobClient));
    const QList<udp_test::ReceivedFrame> frames = bobClient.takeFrames();
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_EQ(frames.first().event.senderUserId(), session_test::kAlice);
    EXPECT_FALSE(daveClient.hasPendingDatagrams()) << "not a member of room 10 yet";

    m_engine->userToRoomRelationEngine()->createUserToRoomRelation(
        UserToRoomRelation(session_test::kDave, 10, UserToRoomRelationProperties()));
    ASSERT_TRUE(relayTo(daveClient));
}

// Every hand-over to the relay is a copy of the whole membership table, and
// one the relay has not taken yet makes the storage copy its table on the next
// membership write: a burst of changes is handed over once at its start and
// once after it, and the relay then holds the burst's final state.
TEST_F(UdpRelayServerTest, ABurstOfMembershipChangesReachesTheRelayOnceAfterItWithItsFinalState)
{
    m_server->restartTcpUdpListeners();
    const quint16 port = m_server->listeningHostPort().port();
    ASSERT_NE(port, 0);
    auto *handler = m_server->findChild<UdpDatagramProcessorHandler *>();
    ASSERT_NE(handler, nullptr);
    UserSession *alice = talkingSession(session_test::kAlice, {}, {10});
    UserSession *dave = talkingSession(session_test::kDave, {10}, {});
    udp_test::UdpTestPeer aliceClient(alice->userSessionId(), alice->udpCryptKey());
    udp_test::UdpTestPeer daveClient(dave->userSessionId(), dave->udpCryptKey());

    UserToRoomRelationEngine *relations = m_engine->userToRoomRelationEngine();
    const qint64 before = handler->reloadCount();
    // 100 rounds of the same membership, ending with Dave in room 10.
    for (int round = 0; round < 100; ++round) {
        relations->createUserToRoomRelation(
            UserToRoomRelation(session_test::kDave, 10, UserToRoomRelationProperties()));
        if (round < 99) {
            relations->deleteUserToRoomRelation(session_test::kDave, 10);
        }
    }
    const qint64 duringBurst = handler->reloadCount() - before;
    EXPECT_LE(duringBurst, 1) << "199 changes in one turn";
    ASSERT_TRUE(udp_test::waitUntil([&] { return handler->reloadCount() - before == duringBurst + 1; }));
    // Leaving the room took it from Dave's summary; his client sets it again.
    dave->setUserIntercomSummary(UserIntercomSummary(session_test::kDave, IntercomPeers({10}), IntercomPeers(),
                                                     IntercomPeers(), IntercomPeers()));
    ASSERT_TRUE(relaysTo(port, aliceClient, daveClient));
    // Nothing changed since: no further hand-over.
    QTest::qWait(int(3 * UdpDatagramProcessorHandler::kMinReloadIntervalMillis));
    EXPECT_EQ(handler->reloadCount() - before, duringBurst + 1);
}

// From the turn a user's sign-in is withdrawn the relay passes no audio from
// or to the user's sessions, though they stay a moment to close their
// connections.
TEST_F(UdpRelayServerTest, NoAudioFlowsFromOrToASessionOnceItsUserIsSuspended)
{
    m_server->restartTcpUdpListeners();
    const quint16 port = m_server->listeningHostPort().port();
    ASSERT_NE(port, 0);
    UserSession *alice = talkingSession(session_test::kAlice, {10}, {10});
    UserSession *bob = talkingSession(session_test::kBob, {10}, {10});
    const QByteArray aliceSessionId = alice->userSessionId();
    udp_test::UdpTestPeer aliceClient(aliceSessionId, alice->udpCryptKey());
    udp_test::UdpTestPeer bobClient(bob->userSessionId(), bob->udpCryptKey());
    ASSERT_TRUE(relaysTo(port, aliceClient, bobClient));
    ASSERT_TRUE(relaysTo(port, bobClient, aliceClient));

    const User user = m_engine->userEngine()->findUserByUserId(session_test::kAlice);
    m_engine->runOperation([&] {
        m_engine->userEngine()->updateUser(User(user.userId(), user.userName(), user.passwordHash(),
                                                UserStatus::Suspended, user.isAdmin(), user.properties(),
                                                user.createdUtcMillis(), user.lastModifiedUtcMillis() + 1));
    });
    EXPECT_EQ(pool()->findUserSessionByUserSessionId(aliceSessionId), nullptr);

    // Frames sent from now on are marked, so that one relayed earlier does not count.
    const client_server_protocol::TransmitAudioFrameCommand after(QByteArrayLiteral("after"));
    const auto markedFrames = [](udp_test::UdpTestPeer &peer) {
        int count = 0;
        for (const udp_test::ReceivedFrame &frame : peer.takeFrames()) {
            count += frame.event.serializedAudioFrame() == "after" ? 1 : 0;
        }
        return count;
    };
    int toBob = 0;
    int toAlice = 0;
    for (int i = 0; i < 20; ++i) {
        aliceClient.send(port, client_server_protocol::PingRequest());
        bobClient.send(port, client_server_protocol::PingRequest());
        aliceClient.send(port, after);
        bobClient.send(port, after);
        QTest::qWait(20);
        toBob += markedFrames(bobClient);
        toAlice += markedFrames(aliceClient);
    }
    EXPECT_EQ(toBob, 0) << "from the suspended session";
    EXPECT_EQ(toAlice, 0) << "to the suspended session";
}

} // namespace
