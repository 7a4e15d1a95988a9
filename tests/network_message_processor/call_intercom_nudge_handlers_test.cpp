/*
 * Exercises the post-login request handlers for calls, intercom summaries, ping times and scores,
 * and nudges. The fixture builds a NetworkMessageProcessor over the server and installs a
 * recording push sender that collects nudge pushes. run creates a handler through
 * createPostLoginRequestHandler for a given user and session id, runs it with runHandler and
 * downcasts the response. errorOf reduces that response to its error text, and count drains a
 * client and counts one message type. Only the device-race test connects the server's
 * networkMessage signal to the processor, so that requests written on sockets are served.
 */
#include "client_server_protocol/media/accept_call_request.h"
#include "client_server_protocol/media/call_ended_event.h"
#include "client_server_protocol/media/end_call_request.h"
#include "client_server_protocol/media/nudge_event.h"
#include "client_server_protocol/session/ping_scores_request.h"
#include "client_server_protocol/session/ping_scores_response.h"
#include "client_server_protocol/session/ping_times_request.h"
#include "client_server_protocol/session/ping_times_response.h"
#include "client_server_protocol/media/send_nudge_request.h"
#include "client_server_protocol/media/set_user_intercom_summary_request.h"
#include "client_server_protocol/media/start_call_request.h"
#include "client_server_protocol/media/user_intercom_summaries_request.h"
#include "client_server_protocol/media/user_intercom_summaries_response.h"
#include "kestro_server_core/call_manager.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/network_message_processor.h"
#include "handler_run.h"
#include "network_message_processor/request_handler.h"
#include "persistent_data_entities/ping/ping_score.h"
#include "recording_push_notification_sender.h"
#include "session_test_support.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using client_server_protocol::NetworkMessageType;
using client_server_protocol::Response;
using session_test::Client;
using session_test::kAlice;
using session_test::kBob;
using session_test::kCarol;
using session_test::kErin;

// Rooms: 10 {alice, bob}, 11 {alice, carol}, 12 {erin}. Handlers are made by
// the post-login factory and run directly, as the web API does.
class CallIntercomNudgeHandlersTest : public session_test::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        m_processor = new NetworkMessageProcessor(m_server.get(), m_server.get());
        // Nudge pushes land in m_pushes, and the nudge test reads them from there.
        m_server->setPushNotificationSender(&m_pushes);
    }

    void TearDown() override
    {
        // Unset before the base teardown, so the server keeps no pointer to this member while the
        // fixture is torn down.
        m_server->setPushNotificationSender(nullptr);
        SessionFixture::TearDown();
    }

    template<typename ResponseClass>
    std::unique_ptr<ResponseClass> run(const client_server_protocol::Request &request, qint64 userId,
                                       const QByteArray &userSessionId)
    {
        // The handler is built for the given user and session id, not taken from a connection.
        // This lets a test pass a session id that matches no session.
        std::unique_ptr<Response> response =
            runHandler(m_processor->createPostLoginRequestHandler(request, userId, userSessionId), m_server.get())
                .response;
        EXPECT_TRUE(response);
        // Yields null when there is no response or it is of another class. The caller then has to
        // check before use.
        return std::unique_ptr<ResponseClass>(dynamic_cast<ResponseClass *>(response.release()));
    }

    template<typename ResponseClass>
    QString errorOf(const client_server_protocol::Request &request, UserSession *session)
    {
        const auto response = run<ResponseClass>(request, session->userId(), session->userSessionId());
        // The placeholder text makes a missing response fail the comparison instead of
        // dereferencing null.
        return response ? response->error().errorText() : QStringLiteral("<no response>");
    }

    // Draining means a later count sees only messages that arrived after this call.
    int count(Client *client, NetworkMessageType type)
    {
        int n = 0;
        for (const auto &message : drain(client)) {
            n += message->type() == type ? 1 : 0;
        }
        return n;
    }

    NetworkMessageProcessor *m_processor = nullptr;
    RecordingPushNotificationSender m_pushes;
};

TEST_F(CallIntercomNudgeHandlersTest, CallRequestsAnswerWithTheManagersOutcome)
{
    UserSession *alice = createSession(kAlice);
    Client *aliceClient = connectClient(alice);
    using client_server_protocol::AcceptCallRequest;
    using client_server_protocol::AcceptCallResponse;
    using client_server_protocol::EndCallRequest;
    using client_server_protocol::EndCallResponse;
    using client_server_protocol::StartCallRequest;
    using client_server_protocol::StartCallResponse;

    // Bob is not reachable: nothing is stored.
    UserSession *bobOffline = createSession(kBob);
    // Bob has a session but no connection, so the call is refused and nothing is stored.
    EXPECT_EQ(errorOf<StartCallResponse>(StartCallRequest(1, "c1", 10, kBob), alice),
              QStringLiteral("No network connection to the callee"));
    // Ending a call id that was never stored answers without error.
    EXPECT_EQ(errorOf<EndCallResponse>(EndCallRequest(2, "c1"), alice), QString());
    // No call c1 exists, so bob's accept gets the caller-lost error rather than a permission
    // error.
    EXPECT_EQ(errorOf<AcceptCallResponse>(AcceptCallRequest(3, "c1"), bobOffline),
              QStringLiteral("Network connection to the caller was lost"));

    // Without a session: start and accept refuse (nothing was accepted), end
    // answers without error (nothing is left to end).
    const QByteArray goneSessionId(32, 'g');
    // The 32 'g' bytes match no session. Start and accept refuse, while end answers cleanly, as
    // the comment above states.
    EXPECT_EQ(run<StartCallResponse>(StartCallRequest(4, "c2", 10, kBob), kAlice, goneSessionId)->error().errorText(),
              QStringLiteral("Session not found"));
    EXPECT_EQ(run<EndCallResponse>(EndCallRequest(5, "c2"), kAlice, goneSessionId)->error().errorText(), QString());
    EXPECT_EQ(run<AcceptCallResponse>(AcceptCallRequest(6, "c2"), kAlice, goneSessionId)->error().errorText(),
              QStringLiteral("Session not found"));

    // A reachable callee; a stranger is refused; the callee accepts.
    UserSession *bob = createSession(kBob);
    Client *bobClient = connectClient(bob);
    UserSession *carol = createSession(kCarol);
    EXPECT_EQ(errorOf<StartCallResponse>(StartCallRequest(7, "c3", 10, kBob), alice), QString());
    // With bob connected the start succeeds and his client hears an IncomingCallEvent.
    EXPECT_EQ(count(bobClient, NetworkMessageType::IncomingCallEvent), 1);
    // Carol is neither caller nor callee of c3, so both her accept and her end are refused.
    EXPECT_EQ(errorOf<AcceptCallResponse>(AcceptCallRequest(8, "c3"), carol), QStringLiteral("Permission denied."));
    EXPECT_EQ(errorOf<EndCallResponse>(EndCallRequest(9, "c3"), carol), QStringLiteral("Permission denied."));
    EXPECT_EQ(errorOf<AcceptCallResponse>(AcceptCallRequest(10, "c3"), bob), QString());
    // Bob's accept is reported to alice's connection as one CallAcceptedEvent.
    EXPECT_EQ(count(aliceClient, NetworkMessageType::CallAcceptedEvent), 1);

    // The caller lost its connection before the accept.
    EXPECT_EQ(errorOf<StartCallResponse>(StartCallRequest(11, "c4", 10, kBob), alice), QString());
    // Aborts alice's socket, the first client connected in this test.
    m_clients.front()->socket->abort();
    // The accept must only run after the pool has dropped alice's connection. Otherwise the server
    // could still see the caller as reachable.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_server->tcpConnectionPool()->connectionsByUserSessionId(alice->userSessionId()).isEmpty(); },
        30000));
    EXPECT_EQ(errorOf<AcceptCallResponse>(AcceptCallRequest(12, "c4"), bob),
              QStringLiteral("Network connection to the caller was lost"));
}

// Two devices of the callee accept over their own connections, one after the
// other or with both requests queued before the first is served: one answers
// the call, the other is refused and hears that the call was answered there.
TEST_F(CallIntercomNudgeHandlersTest, OnlyOneDeviceOfTheCalleeAnswersACall)
{
    using client_server_protocol::AcceptCallRequest;
    using client_server_protocol::AcceptCallResponse;
    using client_server_protocol::CallEndedEvent;
    using client_server_protocol::CallEndReason;
    // Accepts here travel as frames over the sockets, so the processor must be attached to the
    // server's message signal to serve them.
    QObject::connect(m_server.get(), &KestroServer::networkMessage, m_processor,
                     &NetworkMessageProcessor::onNetworkMessage);
    UserSession *alice = createSession(kAlice);
    Client *aliceClient = connectClient(alice);
    UserSession *bobPhone = createSession(kBob);
    Client *bobPhoneClient = connectClient(bobPhone);
    UserSession *bobDesktop = createSession(kBob);
    Client *bobDesktopClient = connectClient(bobDesktop);

    // Wraps the serialized message in a DataFrame and writes it raw, as a client connection would.
    const auto send = [](Client *client, const client_server_protocol::NetworkMessage &message) {
        client->socket->write(DataFrame(message.toByteArray(false)).toByteArray());
    };
    // The accept's answer to the client, with the call's end reasons it heard.
    struct Outcome
    {
        std::shared_ptr<AcceptCallResponse> response;
        QList<CallEndReason> endReasons;
    };
    // Polls for up to 30000 ms until the response carrying requestId arrives. Any CallEndedEvent
    // met on the way is recorded, so the refused device's notice is caught in either arrival
    // order.
    const auto outcomeOf = [this](Client *client, qint32 requestId) {
        Outcome outcome;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (const auto &message : drain(client)) {
                    if (const auto *ended = dynamic_cast<const CallEndedEvent *>(message.get())) {
                        outcome.endReasons.append(ended->reason());
                    }
                    auto response = std::dynamic_pointer_cast<AcceptCallResponse>(message);
                    if (response && response->requestId() == requestId) {
                        outcome.response = response;
                    }
                }
                return outcome.response != nullptr;
            },
            30000));
        return outcome;
    };

    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "at once" : "in sequence");
        // Each mode uses its own call id, and the call is ended at the bottom of the loop, so the
        // second mode never meets the first mode's call.
        const QByteArray callId = atOnce ? "call-at-once" : "call-in-sequence";
        EXPECT_EQ(errorOf<client_server_protocol::StartCallResponse>(
                      client_server_protocol::StartCallRequest(1, callId, 10, kBob), alice),
                  QString());
        // Drains the start's events so only the accept traffic is read below.
        drain(aliceClient);
        drain(bobPhoneClient);
        drain(bobDesktopClient);

        // At once: both requests are written before the event loop runs again.
        send(bobPhoneClient, AcceptCallRequest(21, callId));
        Outcome phone;
        // In sequence, the phone's answer is awaited before the desktop writes. At once, both
        // requests are already written before any waiting.
        if (!atOnce) {
            phone = outcomeOf(bobPhoneClient, 21);
        }
        send(bobDesktopClient, AcceptCallRequest(22, callId));
        if (atOnce) {
            phone = outcomeOf(bobPhoneClient, 21);
        }
        const Outcome desktop = outcomeOf(bobDesktopClient, 22);
        ASSERT_TRUE(phone.response && desktop.response);

        // In sequence the phone answers; at once whichever was served first.
        const bool phoneAnswered = phone.response->error().errorText().isEmpty();
        if (!atOnce) {
            EXPECT_TRUE(phoneAnswered);
        }
        const Outcome &answered = phoneAnswered ? phone : desktop;
        const Outcome &refused = phoneAnswered ? desktop : phone;
        EXPECT_EQ(answered.response->error().errorText(), QString());
        EXPECT_TRUE(answered.endReasons.isEmpty());
        EXPECT_EQ(refused.response->error().errorText(), QStringLiteral("The call was answered on another device"));
        // The losing device hears exactly one CallEndedEvent, with reason AnsweredElsewhere, and
        // the winner hears none.
        EXPECT_EQ(refused.endReasons, QList<CallEndReason>{CallEndReason::AnsweredElsewhere});
        // However the race goes, the caller learns of exactly one acceptance.
        EXPECT_EQ(count(aliceClient, NetworkMessageType::CallAcceptedEvent), 1);

        // The answering device may repeat its accept.
        UserSession *answering = phoneAnswered ? bobPhone : bobDesktop;
        UserSession *other = phoneAnswered ? bobDesktop : bobPhone;
        // A repeated accept from the answering device succeeds again, while the other device stays
        // refused.
        EXPECT_EQ(errorOf<AcceptCallResponse>(AcceptCallRequest(23, callId), answering), QString());
        EXPECT_EQ(errorOf<AcceptCallResponse>(AcceptCallRequest(24, callId), other),
                  QStringLiteral("The call was answered on another device"));
        // Ending the call must succeed, which also confirms the answered call was still live.
        EXPECT_TRUE(m_server->callManager()->endCall(alice, callId));
    }
}

TEST_F(CallIntercomNudgeHandlersTest, SetIntercomSummaryKeepsPermittedRoomsAndSkipsUnchangedOnes)
{
    UserSession *alice = createSession(kAlice);
    UserSession *bob = createSession(kBob);
    Client *bobClient = connectClient(bob);
    drain(bobClient);

    // Room 12 is not Alice's: dropped without an error.
    const client_server_protocol::SetUserIntercomSummaryRequest request(1, {10, 12}, {10, 11, 12}, {}, {});
    EXPECT_EQ(errorOf<client_server_protocol::SetUserIntercomSummaryResponse>(request, alice), QString());
    EXPECT_FALSE(alice->userIntercomSummary().peersToReceiveAudioFrom().roomIds().contains(12));
    EXPECT_FALSE(alice->userIntercomSummary().peersToStreamAudioTo().roomIds().contains(12));
    const UserIntercomSummary afterFirst = alice->userIntercomSummary();
    // firstEvents is only printed with a failure of the check below. The test does not pin how
    // many events the first change sends.
    const int firstEvents = count(bobClient, NetworkMessageType::UserIntercomSummaryUpdatedEvent);

    // Replaying the same request leaves the summary equal to the snapshot and sends bob no update.
    EXPECT_EQ(errorOf<client_server_protocol::SetUserIntercomSummaryResponse>(request, alice), QString());
    EXPECT_EQ(alice->userIntercomSummary(), afterFirst);
    EXPECT_EQ(count(bobClient, NetworkMessageType::UserIntercomSummaryUpdatedEvent), 0) << firstEvents;
}

TEST_F(CallIntercomNudgeHandlersTest, SummariesListTheUsersSharingARoom)
{
    UserSession *alice = createSession(kAlice);
    const auto response = run<client_server_protocol::UserIntercomSummariesResponse>(
        client_server_protocol::UserIntercomSummariesRequest(1), kAlice, alice->userSessionId());
    ASSERT_TRUE(response);
    QList<qint64> userIds;
    for (const UserIntercomSummary &summary : response->userIntercomSummaries()) {
        userIds.append(summary.userId());
    }
    // Alice is listed along with everyone she shares a room with: bob through room 10 and carol
    // through room 11.
    EXPECT_EQ(userIds, (QList<qint64>{kAlice, kBob, kCarol}));

    UserSession *dave = createSession(session_test::kDave);
    const auto none = run<client_server_protocol::UserIntercomSummariesResponse>(
        client_server_protocol::UserIntercomSummariesRequest(2), dave->userId(), dave->userSessionId());
    ASSERT_TRUE(none);
    // Nobody shares a room with Dave (the engine may still list Dave himself).
    for (const UserIntercomSummary &summary : none->userIntercomSummaries()) {
        EXPECT_EQ(summary.userId(), session_test::kDave);
    }
}

TEST_F(CallIntercomNudgeHandlersTest, PingTimesAndScores)
{
    UserSession *alice = createSession(kAlice);
    connectClient(alice);
    UserSession *bobConnected = createSession(kBob);
    connectClient(bobConnected);
    UserSession *bobUnconnected = createSession(kBob);
    // The connected bob session holds 3 ping times and the unconnected one holds 100.
    for (int time : {10, 20, 40}) {
        bobConnected->addPingTime(time);
    }
    for (int i = 0; i < 100; ++i) {
        bobUnconnected->addPingTime(i);
    }

    const struct
    {
        qint32 maxCount;
        int expectedUnconnectedSize;
        int expectedConnectedSize;
    } cases[] = {{-1, 0, 0}, {0, 0, 0}, {2, 2, 2}, {100, 64, 3}};
    for (const auto &testCase : cases) {
        const auto response = run<client_server_protocol::PingTimesResponse>(
            client_server_protocol::PingTimesRequest(1, testCase.maxCount), kAlice, alice->userSessionId());
        ASSERT_TRUE(response);
        // Bob has one list per session in an order the test does not rely on, so both sizes and
        // expectations are sorted before comparing.
        const QList<QList<qint16>> bobLists = response->pingTimes().userIdToPingTimes().values(kBob);
        ASSERT_EQ(bobLists.size(), 2) << testCase.maxCount;
        QList<int> sizes{int(bobLists.at(0).size()), int(bobLists.at(1).size())};
        std::sort(sizes.begin(), sizes.end());
        QList<int> expected{testCase.expectedConnectedSize, testCase.expectedUnconnectedSize};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sizes, expected) << testCase.maxCount;
        // Alice's single session contributes exactly one list.
        EXPECT_EQ(response->pingTimes().userIdToPingTimes().values(kAlice).size(), 1);
    }

    const auto scores = run<client_server_protocol::PingScoresResponse>(client_server_protocol::PingScoresRequest(2),
                                                                        kAlice, alice->userSessionId());
    ASSERT_TRUE(scores);
    const QList<PingScore> bobScores = scores->pingScores().values(kBob);
    ASSERT_EQ(bobScores.size(), 1) << "the unconnected session has no score";
    // These match the three times 10, 20 and 40: a mean of 70/3 ≈ 23, and gaps of 10 and 20 that
    // average to 15.
    EXPECT_EQ(bobScores.first().latencyInMillis(), 23);
    EXPECT_EQ(bobScores.first().jitterInMillis(), 15);
}

TEST_F(CallIntercomNudgeHandlersTest, NudgeReachesListedMembersOnceWithEventsAndPushes)
{
    UserSession *alice = createSession(kAlice);
    Client *aliceClient = connectClient(alice);
    UserSession *bobDesktop = createSession(kBob);
    Client *bobDesktopClient = connectClient(bobDesktop);
    // Android sessions carry device tokens that are used for nudge pushes.
    UserSession *bobPhone = createSession(kBob, ClientType::Android, QStringLiteral("bob-phone-token"));
    Client *bobPhoneClient = connectClient(bobPhone);
    // The tablet session stays unconnected, yet it still gets a push below.
    createSession(kBob, ClientType::Android, QStringLiteral("bob-tablet-token")); // not connected
    // This iOS session has only a VoIP token, and no push is expected for it.
    UserSession *bobVoIpOnly = createSession(kBob, ClientType::iOS);
    bobVoIpOnly->setVoIpDeviceToken(QStringLiteral("voip-token"));
    UserSession *carol = createSession(kCarol);
    Client *carolClient = connectClient(carol);
    UserSession *erin = createSession(kErin, ClientType::Android, QStringLiteral("erin-token"));
    Client *erinClient = connectClient(erin);

    // Bob twice, Alice herself, Carol and Erin are not members of room 10.
    const auto response = run<client_server_protocol::SendNudgeResponse>(
        client_server_protocol::SendNudgeRequest(1, 10, FlatSet<qint64>({kBob, kBob, kAlice, kCarol, kErin})), kAlice,
        alice->userSessionId());
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error().errorText(), QString());

    // Alice's own connection gets the event too, and each of bob's connected clients gets exactly
    // one despite bob being listed twice.
    for (Client *client : {aliceClient, bobDesktopClient, bobPhoneClient}) {
        const auto events = drainOfType<client_server_protocol::NudgeEvent>(client, NetworkMessageType::NudgeEvent);
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events.first()->roomId(), 10);
        EXPECT_EQ(events.first()->senderUserId(), kAlice);
    }
    // Non-members get no event although they were listed.
    EXPECT_EQ(count(carolClient, NetworkMessageType::NudgeEvent), 0);
    EXPECT_EQ(count(erinClient, NetworkMessageType::NudgeEvent), 0);

    QStringList tokens;
    // Pushes go to bob's phone, which is also connected, and to his unconnected tablet. Erin's
    // token and bob's VoIP-only session get none.
    for (const NudgePushNotification &push : m_pushes.m_nudgePushes) {
        tokens.append(push.m_deviceToken);
        EXPECT_TRUE(push.m_body.endsWith(QStringLiteral(" is calling you"))) << qPrintable(push.m_body);
    }
    tokens.sort();
    EXPECT_EQ(tokens, (QStringList{QStringLiteral("bob-phone-token"), QStringLiteral("bob-tablet-token")}));
}

} // namespace
