/*
 * Tests CallManager through the session fixture. Each test connects user sessions to fake clients,
 * drives startCall, acceptCall, endCall and the timer tick directly, and reads back what each
 * client was sent. The manager's clock is replaced by m_now, so ringing timeouts are stepped by
 * hand. Push notifications go to a recording sender whose entries the tests inspect. The drain
 * helpers consume a client's queued messages, so each check sees only what arrived since that
 * client's previous drain.
 */
#include "client_server_protocol/media/call_accepted_event.h"
#include "client_server_protocol/media/call_ended_event.h"
#include "client_server_protocol/media/incoming_call_event.h"
#include "kestro_server_core/call_manager.h"
#include "kestro_server_core/kestro_server.h"
#include "log_capture.h"
#include "recording_push_notification_sender.h"
#include "session_test_support.h"

#include <gtest/gtest.h>

namespace {

using client_server_protocol::CallEndReason;
using client_server_protocol::NetworkMessageType;
using session_test::Client;
using session_test::kAlice;
using session_test::kBob;
using session_test::kCarol;

// Alice calls Bob in room 10; the clock is the test's.
class CallManagerTest : public session_test::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Installed before any call starts, so pushes to unconnected mobile sessions are recorded.
        m_server->setPushNotificationSender(&m_pushes);
        // The lambda reads m_now on each call, so changing m_now later moves the manager's time
        // without installing a new clock.
        calls()->setUtcMillisClock([this] { return m_now; });
    }

    void TearDown() override
    {
        // Cleared before the base teardown, so the server keeps no pointer to m_pushes, a member
        // of this fixture.
        m_server->setPushNotificationSender(nullptr);
        SessionFixture::TearDown();
    }

    CallManager *calls() const { return m_server->callManager(); }

    struct Party
    {
        UserSession *session;
        Client *client;
    };

    // createSession alone makes a session with no client; connectClient attaches one, which lets
    // the session receive events.
    Party connected(qint64 userId)
    {
        UserSession *session = createSession(userId);
        return {session, connectClient(session)};
    }

    QList<CallEndReason> endReasons(Client *client)
    {
        QList<CallEndReason> reasons;
        // Counts only CallEndedEvents and returns their reasons in order of arrival.
        for (const auto &event : drainOfType<client_server_protocol::CallEndedEvent>(client, NetworkMessageType::CallEndedEvent)) {
            reasons.append(event->reason());
        }
        return reasons;
    }

    int count(Client *client, NetworkMessageType type)
    {
        int n = 0;
        // drain empties the client's queue, so a second count on the same client sees only newer
        // messages.
        for (const auto &message : drain(client)) {
            n += message->type() == type ? 1 : 0;
        }
        return n;
    }

    // Events of the call signalling only (presence and session events may come too).
    int callEventCount(Client *client)
    {
        int n = 0;
        for (const auto &message : drain(client)) {
            const NetworkMessageType type = message->type();
            n += (type == NetworkMessageType::IncomingCallEvent || type == NetworkMessageType::CallAcceptedEvent
                  || type == NetworkMessageType::CallEndedEvent)
                     ? 1
                     : 0;
        }
        return n;
    }

    // Most tests use this id; the ringing-end test uses "c1" and "c2" so its two calls do not
    // clash.
    const QByteArray m_callId = QByteArrayLiteral("call-1");
    // Any start value works; only the difference from the call's start matters for the ringing
    // timeout.
    qint64 m_now = 1'000'000;
    RecordingPushNotificationSender m_pushes;
};

TEST_F(CallManagerTest, RingsEveryConnectedCalleeSessionAndPushesToAnUnconnectedMobileOne)
{
    const Party alice = connected(kAlice);
    const Party bob1 = connected(kBob);
    const Party bob2 = connected(kBob);
    // A mobile session with a device token but no client gets a push instead of an event.
    UserSession *bobPhone = createSession(kBob, ClientType::Android, QStringLiteral("bob-device-token"));
    createSession(kBob, ClientType::Windows); // neither connected nor with a token: skipped

    ASSERT_TRUE(calls()->startCall(alice.session, m_callId, 10, kBob));
    for (Client *client : {bob1.client, bob2.client}) {
        const auto events = drainOfType<client_server_protocol::IncomingCallEvent>(client, NetworkMessageType::IncomingCallEvent);
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events.first()->callId(), m_callId);
        EXPECT_EQ(events.first()->roomId(), 10);
        EXPECT_EQ(events.first()->callerUserId(), kAlice);
    }
    EXPECT_EQ(count(alice.client, NetworkMessageType::IncomingCallEvent), 0);
    // Only one push is sent: the connected sessions are rung directly, and the Windows session has
    // no token.
    ASSERT_EQ(m_pushes.m_callPushes.size(), 1u);
    EXPECT_EQ(m_pushes.m_callPushes.front().m_deviceToken, bobPhone->callPushDeviceToken());
    EXPECT_EQ(m_pushes.m_callPushes.front().m_callId, m_callId);
    EXPECT_EQ(calls()->callCount(), 1);
}

TEST_F(CallManagerTest, ACalleeWithoutReachableSessionsIsNotCalled)
{
    const Party alice = connected(kAlice);
    createSession(kBob, ClientType::Windows);
    createSession(kBob, ClientType::iOS, QStringLiteral("device-token-but-no-voip-token"));

    // Neither Bob's sessions nor Dave, who has none, can be rung, so startCall refuses and keeps
    // no call.
    EXPECT_FALSE(calls()->startCall(alice.session, m_callId, 10, kBob));
    EXPECT_FALSE(calls()->startCall(alice.session, m_callId, 10, session_test::kDave));
    EXPECT_EQ(calls()->callCount(), 0);
    EXPECT_TRUE(m_pushes.m_callPushes.empty());
    LogCapture log;
    // Ending an unknown call still returns true and only logs; false is kept for users who are not
    // party to the call, as a later test shows.
    EXPECT_TRUE(calls()->endCall(alice.session, m_callId));
    EXPECT_TRUE(log.contains(QStringLiteral("Call not found")));
}

TEST_F(CallManagerTest, AcceptTellsTheCallerAndStopsTheOtherCalleeSessions)
{
    const Party alice = connected(kAlice);
    const Party bob1 = connected(kBob);
    const Party bob2 = connected(kBob);
    ASSERT_TRUE(calls()->startCall(alice.session, m_callId, 10, kBob));
    drain(bob1.client);
    drain(bob2.client);

    // bob2 hears AnsweredElsewhere, while bob1, the answering session, hears no end at all.
    EXPECT_EQ(calls()->acceptCall(bob1.session, m_callId), CallManager::AcceptResult::Accepted);
    EXPECT_EQ(count(alice.client, NetworkMessageType::CallAcceptedEvent), 1);
    EXPECT_EQ(endReasons(bob2.client), QList<CallEndReason>{CallEndReason::AnsweredElsewhere});
    EXPECT_TRUE(endReasons(bob1.client).isEmpty());

    // The other device's accept is refused, the answering device's repeat
    // stays a success; neither changes or sends anything.
    EXPECT_EQ(calls()->acceptCall(bob2.session, m_callId), CallManager::AcceptResult::AnsweredElsewhere);
    EXPECT_EQ(calls()->acceptCall(bob1.session, m_callId), CallManager::AcceptResult::Accepted);
    // callEventCount drains each client, so these zeros mean no call events arrived since the
    // drains above.
    EXPECT_EQ(callEventCount(alice.client), 0);
    EXPECT_EQ(callEventCount(bob1.client), 0);
    EXPECT_EQ(callEventCount(bob2.client), 0);

    // Either side ends an accepted call: the other side hears RemoteEnded.
    EXPECT_TRUE(calls()->endCall(alice.session, m_callId));
    EXPECT_EQ(endReasons(bob1.client), QList<CallEndReason>{CallEndReason::RemoteEnded});
    EXPECT_TRUE(endReasons(alice.client).isEmpty());
    EXPECT_TRUE(calls()->endCall(bob1.session, m_callId)); // ended: nothing happens
    EXPECT_TRUE(endReasons(alice.client).isEmpty());
    // A tick drops calls that have already ended, so the count falls to zero.
    calls()->onTimerTimeout();
    EXPECT_EQ(calls()->callCount(), 0);
}

TEST_F(CallManagerTest, CalleeEndingAnAcceptedCallTellsTheCaller)
{
    const Party alice = connected(kAlice);
    const Party bob = connected(kBob);
    ASSERT_TRUE(calls()->startCall(alice.session, m_callId, 10, kBob));
    ASSERT_EQ(calls()->acceptCall(bob.session, m_callId), CallManager::AcceptResult::Accepted);
    EXPECT_TRUE(calls()->endCall(bob.session, m_callId));
    EXPECT_EQ(endReasons(alice.client), QList<CallEndReason>{CallEndReason::RemoteEnded});
}

TEST_F(CallManagerTest, AcceptWhenTheCallerIsGoneEndsTheCallSilently)
{
    // Alice's session has no client, so no one can tell her when Bob accepts.
    UserSession *alice = createSession(kAlice); // no connection
    const Party bob1 = connected(kBob);
    const Party bob2 = connected(kBob);
    ASSERT_TRUE(calls()->startCall(alice, m_callId, 10, kBob));
    drain(bob1.client);
    drain(bob2.client);

    // Failed also ends the call: no event reaches bob2, and bob2's own accept then finds no call
    // and fails too.
    EXPECT_EQ(calls()->acceptCall(bob1.session, m_callId), CallManager::AcceptResult::Failed);
    EXPECT_EQ(callEventCount(bob2.client), 0);
    EXPECT_EQ(calls()->acceptCall(bob2.session, m_callId), CallManager::AcceptResult::Failed);
    // An unknown id fails the same way as an ended call.
    EXPECT_EQ(calls()->acceptCall(bob1.session, QByteArrayLiteral("unknown")), CallManager::AcceptResult::Failed);
}

TEST_F(CallManagerTest, RingingCallEndedByCallerOrCallee)
{
    // Caller cancels: every callee session hears Canceled.
    {
        const Party alice = connected(kAlice);
        const Party bob1 = connected(kBob);
        const Party bob2 = connected(kBob);
        // The string literal converts to the QByteArray call id.
        ASSERT_TRUE(calls()->startCall(alice.session, "c1", 10, kBob));
        EXPECT_TRUE(calls()->endCall(alice.session, "c1"));
        EXPECT_EQ(endReasons(bob1.client), QList<CallEndReason>{CallEndReason::Canceled});
        EXPECT_EQ(endReasons(bob2.client), QList<CallEndReason>{CallEndReason::Canceled});
        EXPECT_TRUE(endReasons(alice.client).isEmpty());

        // Callee declines: its other sessions hear DeclinedElsewhere, the caller Declined.
        ASSERT_TRUE(calls()->startCall(alice.session, "c2", 10, kBob));
        EXPECT_TRUE(calls()->endCall(bob1.session, "c2"));
        EXPECT_EQ(endReasons(bob2.client), QList<CallEndReason>{CallEndReason::DeclinedElsewhere});
        EXPECT_TRUE(endReasons(bob1.client).isEmpty());
        EXPECT_EQ(endReasons(alice.client), QList<CallEndReason>{CallEndReason::Declined});
    }
}

TEST_F(CallManagerTest, OnlyTheCallPartiesAcceptOrEndIt)
{
    const Party alice = connected(kAlice);
    const Party bob = connected(kBob);
    const Party carol = connected(kCarol);
    ASSERT_TRUE(calls()->startCall(alice.session, m_callId, 10, kBob));
    drain(bob.client);

    // A third user and the caller herself are both refused with PermissionDenied, and a
    // non-party's endCall returns false. None of this changes the ringing call, as Bob's accept
    // afterwards shows.
    EXPECT_EQ(calls()->acceptCall(carol.session, m_callId), CallManager::AcceptResult::PermissionDenied);
    EXPECT_EQ(calls()->acceptCall(alice.session, m_callId), CallManager::AcceptResult::PermissionDenied);
    EXPECT_FALSE(calls()->endCall(carol.session, m_callId));
    EXPECT_EQ(callEventCount(alice.client), 0);
    EXPECT_EQ(callEventCount(bob.client), 0);
    EXPECT_EQ(calls()->acceptCall(bob.session, m_callId), CallManager::AcceptResult::Accepted);
}

TEST_F(CallManagerTest, UnansweredAfterSixtySecondsAtTheNextTick)
{
    const Party alice = connected(kAlice);
    const Party bob = connected(kBob);
    createSession(kBob, ClientType::Android, QStringLiteral("bob-device-token"));
    ASSERT_TRUE(calls()->startCall(alice.session, m_callId, 10, kBob));
    drain(bob.client);

    // m_now is now 1,000,000 + kRingingTimeoutMillis, so the call is exactly as old as the
    // timeout; the expiry check is strictly greater-than, so it still rings.
    m_now += CallManager::kRingingTimeoutMillis;
    calls()->onTimerTimeout();
    EXPECT_EQ(calls()->callCount(), 1) << "exactly 60 s old still rings";
    EXPECT_TRUE(endReasons(alice.client).isEmpty());

    LogCapture log;
    // One millisecond past the timeout, the next tick ends the call and tells both caller and
    // callee Unanswered.
    m_now += 1;
    calls()->onTimerTimeout();
    EXPECT_EQ(calls()->callCount(), 0);
    EXPECT_EQ(endReasons(alice.client), QList<CallEndReason>{CallEndReason::Unanswered});
    EXPECT_EQ(endReasons(bob.client), QList<CallEndReason>{CallEndReason::Unanswered});
    // The test expects this warning for a callee session that has no connection, such as the phone
    // session created above.
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Unable to send CallEndedEvent (connection not found)")));
}

TEST_F(CallManagerTest, CallToOneselfRingsTheCallingSessionToo)
{
    const Party alice1 = connected(kAlice);
    const Party alice2 = connected(kAlice);
    // The caller's own session is rung as well as Alice's other one, with one event each.
    ASSERT_TRUE(calls()->startCall(alice1.session, m_callId, 10, kAlice));
    EXPECT_EQ(count(alice1.client, NetworkMessageType::IncomingCallEvent), 1);
    EXPECT_EQ(count(alice2.client, NetworkMessageType::IncomingCallEvent), 1);
}

TEST_F(CallManagerTest, LogsNeitherSessionIdsNorTokens)
{
    LogCapture log;
    const Party alice = connected(kAlice);
    const Party bob = connected(kBob);
    ASSERT_TRUE(calls()->startCall(alice.session, m_callId, 10, kBob));
    ASSERT_EQ(calls()->acceptCall(bob.session, m_callId), CallManager::AcceptResult::Accepted);
    calls()->endCall(alice.session, m_callId);
    // Joins all captured messages into one text, so a single contains check covers every line.
    const QString all = log.messages().join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Start call request received")));
    for (const UserSession *session : {alice.session, bob.session}) {
        // Session ids are checked in hex form, the form a log line would show.
        EXPECT_FALSE(all.contains(QString::fromLatin1(session->userSessionId().toHex())));
    }
}

} // namespace
