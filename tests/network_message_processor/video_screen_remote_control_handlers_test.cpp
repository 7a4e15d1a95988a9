/*
 * Tests how the media relay delivers intercom video, screen frames, key frame requests and remote
 * control grants between sessions and their connections. Each test opens sessions and connections
 * through the fixture and sets what each session watches and streams. It then sends requests
 * either with ask, which returns the typed answer, or with relay, which goes through the
 * processing pipeline. It reads what each client got through countsOf, typesReceived and
 * drainOfType. The cases cover who receives a frame, numbering for each receiver, the cap on
 * unconfirmed scalable frames, ended sessions, echo and permission refusals.
 */
#include "client_server_protocol/core/server_error_event.h"
#include "client_server_protocol/media/key_frame_for_screen_sharing_required_event.h"
#include "client_server_protocol/media/key_frame_for_screen_sharing_required_request.h"
#include "client_server_protocol/media/remote_control_enabled_event.h"
#include "client_server_protocol/media/screen_video_frame_event.h"
#include "client_server_protocol/media/send_screen_video_frame_request.h"
#include "client_server_protocol/media/set_remote_control_enabled_request.h"
#include "client_server_protocol/media/svc_video_frame_event.h"
#include "client_server_protocol/media/svc_video_frame_event_confirmation_command.h"
#include "client_server_protocol/media/transmit_svc_video_frame_request.h"
#include "client_server_protocol/media/transmit_svc_video_frame_response.h"
#include "client_server_protocol/media/transmit_video_frame_request.h"
#include "client_server_protocol/media/transmit_video_frame_response.h"
#include "client_server_protocol/media/video_frame_event.h"
#include "kestro_server_core/remote_control_access_keeper.h"
#include "media_relay_test_support.h"
#include "persistent_data_entities/media/kestro_video_frame.h"
#include "persistent_data_entities/media/svc_video_frame.h"

namespace {

namespace csp = client_server_protocol;
using media_relay_test::Client;
using media_relay_test::NetworkMessageType;
using session_test::kAlice;
using session_test::kBob;
using session_test::kCarol;
using session_test::kDave;
using session_test::kErin;

// A scalable frame with sequence number 5 (read back later) and three layers of growing size,
// tagged 0 to 2, whose encoded data are the short strings base, mid and top, so a receiver's copy
// can be compared layer by layer.
SvcVideoFrame threeLayerFrame()
{
    return SvcVideoFrame(5, false,
                         {SvcVideoFrameLayer(QSize(160, 90), 0, "base"), SvcVideoFrameLayer(QSize(320, 180), 1, "mid"),
                          SvcVideoFrameLayer(QSize(640, 360), 2, "top")},
                         QSize(640, 360));
}

// A single H.264 frame whose encoded data "nal" and presentation timestamp 100 are what the relay
// tests read back from VideoFrameEvent.
KestroVideoFrame plainFrame()
{
    return KestroVideoFrame(VideoCodingFormat::H264, "nal", 0, true, 33, 100, 100, QSize(1, 90000), QByteArray());
}

using VideoFrameRelayTest = media_relay_test::MediaRelayFixture;

// Alice's first session streams to room 10. Who gets her frames, plain and
// scalable alike: watchers of room 10 among its members, on every connection
// bound to their sessions; not the sender without echo, not a watcher of
// another room (13, although alice and bob are members of both), not a
// non-member.
TEST_F(VideoFrameRelayTest, IntercomVideoReachesTheWatchersOfTheStreamedRooms)
{
    // Each connectedSession call opens a new session of the user with one connection and hands the
    // session out through the pointer, so alice and bob each get two sessions here.
    UserSession *sender = nullptr;
    Client *senderClient = connectedSession(kAlice, &sender);
    UserSession *aliceOther = nullptr;
    Client *aliceOtherClient = connectedSession(kAlice, &aliceOther);
    UserSession *bob = nullptr;
    Client *bobClient = connectedSession(kBob, &bob);
    // A second connection bound to bob's first session; it must receive everything that session
    // receives.
    Client *bobSecondConnection = connectClient(bob);
    UserSession *bobOther = nullptr;
    Client *bobOtherClient = connectedSession(kBob, &bobOther);
    UserSession *carol = nullptr;
    Client *carolClient = connectedSession(kCarol, &carol);
    // The second list is the rooms watched and the third the rooms streamed: the sender watches
    // and streams 10, bob watches 13 and 10, bobOther only 13, carol 10 and 11.
    setCamera(sender, {10}, {10});
    setCamera(aliceOther, {10}, {});
    setCamera(bob, {13, 10}, {});
    setCamera(bobOther, {13}, {});
    setCamera(carol, {10, 11}, {});
    const QList<Client *> clients = {senderClient,    aliceOtherClient, bobClient,
                                     bobSecondConnection, bobOtherClient, carolClient};
    // Traced per client: sender 0 because echo is off, aliceOther 1 as a watcher of 10, both
    // connections of bob's first session 1, bobOther 0 as it watches only 13, carol 0 because she
    // is no member of 10 although she watches it.
    const QList<int> expected = {0, 1, 1, 1, 0, 0};

    // The server stamps the response with its own clock, so the stamp must lie between the time
    // read before the request and the time read after the answer.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const auto svcResponse = ask<csp::TransmitSvcVideoFrameResponse>(csp::TransmitSvcVideoFrameRequest(7, threeLayerFrame()), senderClient);
    ASSERT_TRUE(svcResponse);
    EXPECT_GE(svcResponse->serverUtcTimestampInMillis(), before);
    EXPECT_LE(svcResponse->serverUtcTimestampInMillis(), QDateTime::currentMSecsSinceEpoch());
    EXPECT_EQ(countsOf(clients, NetworkMessageType::SvcVideoFrameEvent), expected);

    // The plain frame takes the same path and reaches the same clients as the scalable one.
    ASSERT_TRUE(ask<csp::TransmitVideoFrameResponse>(csp::TransmitVideoFrameRequest(8, plainFrame()), senderClient));
    EXPECT_EQ(countsOf(clients, NetworkMessageType::VideoFrameEvent), expected);

    // With video echo the sender watches itself like anyone else.
    setEcho(sender, false, true);
    // setEcho's second flag is the video echo; the first, switched on in the screen sharing test,
    // is the screen echo.
    ask<csp::TransmitSvcVideoFrameResponse>(csp::TransmitSvcVideoFrameRequest(9, threeLayerFrame()), senderClient);
    ask<csp::TransmitVideoFrameResponse>(csp::TransmitVideoFrameRequest(10, plainFrame()), senderClient);
    // Each kind arrives at the sender once, from the frames sent after echo was switched on.
    const QList<csp::NetworkMessageType> echoed = typesReceived(senderClient);
    EXPECT_EQ(echoed.count(NetworkMessageType::SvcVideoFrameEvent), 1);
    EXPECT_EQ(echoed.count(NetworkMessageType::VideoFrameEvent), 1);
}

TEST_F(VideoFrameRelayTest, EventsCarryTheFrameAndEachReceiversOwnNumbering)
{
    UserSession *sender = nullptr;
    Client *senderClient = connectedSession(kAlice, &sender);
    UserSession *bob = nullptr;
    Client *bobClient = connectedSession(kBob, &bob);
    setCamera(sender, {}, {10});
    setCamera(bob, {10}, {});

    // Bob gets scalable event 1, then the plain frame, then scalable event 2: the plain frame does
    // not use up a scalable number.
    ask<csp::TransmitSvcVideoFrameResponse>(csp::TransmitSvcVideoFrameRequest(1, threeLayerFrame()), senderClient);
    ask<csp::TransmitVideoFrameResponse>(csp::TransmitVideoFrameRequest(2, plainFrame()), senderClient);
    // A newcomer's numbering starts at 1, bob's goes on.
    UserSession *aliceOther = nullptr;
    Client *aliceOtherClient = connectedSession(kAlice, &aliceOther);
    setCamera(aliceOther, {10}, {});
    ask<csp::TransmitSvcVideoFrameResponse>(csp::TransmitSvcVideoFrameRequest(3, threeLayerFrame()), senderClient);

    // drainOfType empties the client's whole queue and keeps only events of the named type, which
    // is why the plain frame sent earlier is gone by the later check.
    const auto bobSvc = drainOfType<csp::SvcVideoFrameEvent>(bobClient, NetworkMessageType::SvcVideoFrameEvent);
    ASSERT_EQ(bobSvc.size(), 2);
    EXPECT_EQ(bobSvc.at(0)->svcVideoFrameEventId(), 1);
    EXPECT_EQ(bobSvc.at(1)->svcVideoFrameEventId(), 2);
    EXPECT_EQ(bobSvc.at(0)->senderUserId(), kAlice);
    // The relayed frame is the sender's own: sequence number 5 and the top layer's data survive
    // the trip.
    EXPECT_EQ(bobSvc.at(0)->svcVideoFrame().sequenceNumber(), 5);
    ASSERT_EQ(bobSvc.at(0)->svcVideoFrame().layers().size(), 3);
    EXPECT_EQ(bobSvc.at(0)->svcVideoFrame().layers().at(2).encodedData(), QByteArray("top"));

    const auto newcomer = drainOfType<csp::SvcVideoFrameEvent>(aliceOtherClient, NetworkMessageType::SvcVideoFrameEvent);
    ASSERT_EQ(newcomer.size(), 1);
    // aliceOther joined after two frames yet starts at 1, so the numbering is kept for each
    // receiver separately.
    EXPECT_EQ(newcomer.at(0)->svcVideoFrameEventId(), 1);

    ask<csp::TransmitVideoFrameResponse>(csp::TransmitVideoFrameRequest(4, plainFrame()), senderClient);
    const auto plain = drainOfType<csp::VideoFrameEvent>(bobClient, NetworkMessageType::VideoFrameEvent);
    ASSERT_EQ(plain.size(), 1) << "the one sent before was drained with the scalable ones";
    EXPECT_EQ(plain.at(0)->senderUserId(), kAlice);
    EXPECT_EQ(plain.at(0)->videoFrame().encodedData(), QByteArray("nal"));
    EXPECT_EQ(plain.at(0)->videoFrame().presentationTimestamp(), 100);
}

// A receiver that stops confirming gets no scalable frame after forty, while
// plain frames still reach it; a confirmation through the pipeline makes room.
TEST_F(VideoFrameRelayTest, PlainFramesStillReachAReceiverHoldingFortyUnconfirmedScalableFrames)
{
    UserSession *sender = nullptr;
    Client *senderClient = connectedSession(kAlice, &sender);
    UserSession *bob = nullptr;
    Client *bobClient = connectedSession(kBob, &bob);
    setCamera(sender, {}, {10});
    setCamera(bob, {10}, {});

    // Forty-one frames while bob never confirms: every request is still answered, but only the
    // first forty reach him.
    for (qint32 requestId = 1; requestId <= 41; ++requestId) {
        ASSERT_TRUE(ask<csp::TransmitSvcVideoFrameResponse>(csp::TransmitSvcVideoFrameRequest(requestId, threeLayerFrame()),
                                                            senderClient))
            << "answered also when nothing is relayed";
    }
    ask<csp::TransmitVideoFrameResponse>(csp::TransmitVideoFrameRequest(42, plainFrame()), senderClient);
    QList<csp::NetworkMessageType> types = typesReceived(bobClient);
    EXPECT_EQ(types.count(NetworkMessageType::SvcVideoFrameEvent), 40);
    EXPECT_EQ(types.count(NetworkMessageType::VideoFrameEvent), 1);

    // A confirmation sent through the pipeline frees room for bob; the next frame gets id 41, so
    // the forty-first frame that was held back took no number.
    relay(bobClient, csp::SvcVideoFrameEventConfirmationCommand(3, QDateTime::currentMSecsSinceEpoch()));
    ask<csp::TransmitSvcVideoFrameResponse>(csp::TransmitSvcVideoFrameRequest(43, threeLayerFrame()), senderClient);
    const auto resumed = drainOfType<csp::SvcVideoFrameEvent>(bobClient, NetworkMessageType::SvcVideoFrameEvent);
    ASSERT_EQ(resumed.size(), 1);
    EXPECT_EQ(resumed.at(0)->svcVideoFrameEventId(), 41);
    EXPECT_EQ(countsOf({bobClient}, NetworkMessageType::ServerErrorEvent), QList<int>{0}) << "a confirmation is not answered";
}

TEST_F(VideoFrameRelayTest, FramesOfAnEndedSessionAreAnsweredAndRelayedToNobody)
{
    UserSession *bob = nullptr;
    Client *bobClient = connectedSession(kBob, &bob);
    setCamera(bob, {10}, {});
    // A 32-byte session id no connected session carries; requests under it act as if sent from an
    // ended session.
    const QByteArray goneSessionId(32, 'g');
    EXPECT_TRUE(ask<csp::TransmitSvcVideoFrameResponse>(csp::TransmitSvcVideoFrameRequest(1, threeLayerFrame()), kAlice,
                                                        goneSessionId));
    EXPECT_TRUE(ask<csp::TransmitVideoFrameResponse>(csp::TransmitVideoFrameRequest(2, plainFrame()), kAlice,
                                                     goneSessionId));
    // The screen frame from the ended session is answered with empty error text as well, so the
    // client sees success while nothing goes out.
    const auto screen = ask<csp::SendScreenVideoFrameResponse>(csp::SendScreenVideoFrameRequest(3, 10, "png"), kAlice,
                                                              goneSessionId);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->error().errorText().isEmpty());
    const QList<NetworkMessageType> types = typesReceived(bobClient);
    EXPECT_FALSE(types.contains(NetworkMessageType::SvcVideoFrameEvent));
    EXPECT_FALSE(types.contains(NetworkMessageType::VideoFrameEvent));
    EXPECT_FALSE(types.contains(NetworkMessageType::ScreenVideoFrameEvent));
}

using ScreenSharingRelayTest = media_relay_test::MediaRelayFixture;

TEST_F(ScreenSharingRelayTest, ScreenFramesReachEveryMemberConnectionAndTheSharerOnlyWithEcho)
{
    UserSession *sharer = nullptr;
    Client *sharerClient = connectedSession(kAlice, &sharer);
    Client *aliceOtherDevice = connectedSession(kAlice);
    Client *bobClient = connectedSession(kBob);
    Client *bobOtherDevice = connectedSession(kBob);
    Client *carolClient = connectedSession(kCarol);
    const QList<Client *> clients = {sharerClient, aliceOtherDevice, bobClient, bobOtherDevice, carolClient};

    // No camera setup here: screen frames go to every connection of room 10's members whatever
    // they watch, so aliceOtherDevice and both of bob's devices get one, carol none, and the
    // sharer none while screen echo is off.
    const auto response = ask<csp::SendScreenVideoFrameResponse>(csp::SendScreenVideoFrameRequest(1, 10, "frame-1"),
                                                                sharerClient);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->error().errorText().isEmpty());
    const auto atBob = drainOfType<csp::ScreenVideoFrameEvent>(bobClient, NetworkMessageType::ScreenVideoFrameEvent);
    ASSERT_EQ(atBob.size(), 1);
    EXPECT_EQ(atBob.at(0)->roomId(), 10);
    EXPECT_EQ(atBob.at(0)->screenPublisherUserId(), kAlice);
    EXPECT_EQ(atBob.at(0)->screenVideoFrameData(), QByteArray("frame-1"));
    EXPECT_EQ(countsOf({sharerClient, aliceOtherDevice, bobOtherDevice, carolClient},
                       NetworkMessageType::ScreenVideoFrameEvent),
              QList<int>({0, 1, 1, 0}));

    // The first flag is the screen echo; with it the sharer gets its own frame and the other
    // counts stay as before.
    setEcho(sharer, true, false);
    ask<csp::SendScreenVideoFrameResponse>(csp::SendScreenVideoFrameRequest(2, 10, "frame-2"), sharerClient);
    EXPECT_EQ(countsOf(clients, NetworkMessageType::ScreenVideoFrameEvent), QList<int>({1, 1, 1, 1, 0}));
}

TEST_F(ScreenSharingRelayTest, KeyFrameRequestReachesEveryPublisherSessionAndNeedsTheRoom)
{
    Client *bobClient = connectedSession(kBob);
    Client *publisher = connectedSession(kAlice);
    Client *publisherOtherDevice = connectedSession(kAlice);

    // Bob asks for a key frame of alice's screen in room 10; the event goes to each of alice's
    // sessions.
    const auto response = ask<csp::KeyFrameForScreenSharingRequiredResponse>(
        csp::KeyFrameForScreenSharingRequiredRequest(1, 10, kAlice), bobClient);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->error().errorText().isEmpty());
    for (Client *client : {publisher, publisherOtherDevice}) {
        const auto events = drainOfType<csp::KeyFrameForScreenSharingRequiredEvent>(
            client, NetworkMessageType::KeyFrameForScreenSharingRequiredEvent);
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events.at(0)->roomId(), 10);
    }

    // A publisher without connections: answered, nothing sent.
    createSession(kDave);
    // Dave has a session but no connection, so there is no one to send to; the request still gets
    // an answer without error.
    const auto unreachable = ask<csp::KeyFrameForScreenSharingRequiredResponse>(
        csp::KeyFrameForScreenSharingRequiredRequest(2, 10, kDave), bobClient);
    ASSERT_TRUE(unreachable);
    EXPECT_TRUE(unreachable->error().errorText().isEmpty());

    // Through the pipeline, someone who may not read the room is refused;
    // the type has no typed error response, so the refusal is an error event.
    Client *erinClient = connectedSession(kErin);
    // Emptying erin's queue first leaves the refusal as the only error event to count.
    drain(erinClient);
    relay(erinClient, csp::KeyFrameForScreenSharingRequiredRequest(3, 10, kAlice));
    const auto refused = drainOfType<csp::ServerErrorEvent>(erinClient, NetworkMessageType::ServerErrorEvent);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.at(0)->explanation(),
              QStringLiteral("Permission denied: UserToRoomRelation not found by userId=5 and roomId=10."));
    // The refused request reached no publisher session.
    EXPECT_EQ(countsOf({publisher}, NetworkMessageType::KeyFrameForScreenSharingRequiredEvent), QList<int>{0});
}

TEST_F(ScreenSharingRelayTest, RemoteControlGrantGoesToTheKeeperOfTheRequestingSession)
{
    UserSession *sharer = nullptr;
    Client *sharerClient = connectedSession(kAlice, &sharer);
    Client *bobClient = connectedSession(kBob);

    // The grant is stored in the keeper of the sending session, and bob is told who allowed him,
    // in which room, and the whole enabled set.
    const auto response = ask<csp::SetRemoteControlEnabledResponse>(
        csp::SetRemoteControlEnabledRequest(1, 10, FlatSet<qint64>({kBob})), sharerClient);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->error().errorText().isEmpty());
    EXPECT_TRUE(sharer->remoteControlAccessKeeper()->isRemoteControlEnabled(kBob, 10));
    const auto events = drainOfType<csp::RemoteControlEnabledEvent>(bobClient, NetworkMessageType::RemoteControlEnabledEvent);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.at(0)->allowerUserId(), kAlice);
    EXPECT_EQ(events.at(0)->roomId(), 10);
    EXPECT_EQ(events.at(0)->enabledUserIds(), FlatSet<qint64>({kBob}));

    // From a session that has ended: answered without error, nothing changes.
    const auto late = ask<csp::SetRemoteControlEnabledResponse>(
        csp::SetRemoteControlEnabledRequest(2, 10, FlatSet<qint64>({kCarol})), kAlice, QByteArray(32, 'g'));
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->error().errorText().isEmpty());
    EXPECT_EQ(countsOf({bobClient}, NetworkMessageType::RemoteControlEnabledEvent), QList<int>{0});
    // The late grant for carol did not land in the keeper of the still-live sharer session either.
    EXPECT_FALSE(sharer->remoteControlAccessKeeper()->isRemoteControlEnabled(kCarol, 10));
}

} // namespace
