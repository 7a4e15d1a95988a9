#include "../udp_datagram_processor/udp_test_peer.h"

#include "client_server_protocol/media/transmit_audio_frame_command.h"
#include "client_server_protocol/session/ping_request.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/intercom/intercom_peers.h"
#include "session_test_support.h"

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

} // namespace
