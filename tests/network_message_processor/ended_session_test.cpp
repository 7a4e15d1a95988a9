// From the moment the end of a session is committed (its user suspended,
// deleted, renamed or given a new password, or its logout) the session gets no
// further event, no request of it is served, not even one read in the same
// write as its logout, and a call it takes part in ends for the other side as
// a hang-up would; its connection may still close a moment later.

#include "room_message_test_support.h"

#include "client_server_protocol/media/accept_call_request.h"
#include "client_server_protocol/media/call_accepted_event.h"
#include "client_server_protocol/media/call_end_reason.h"
#include "client_server_protocol/media/call_ended_event.h"
#include "client_server_protocol/media/incoming_call_event.h"
#include "client_server_protocol/media/start_call_request.h"
#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/session/handshake_response.h"
#include "client_server_protocol/session/logout_request.h"
#include "client_server_protocol/text_message/create_text_message_request.h"
#include "client_server_protocol/text_message/create_text_message_response.h"
#include "client_server_protocol/text_message/text_message_created_event.h"
#include "client_server_protocol/user/set_user_name_request.h"
#include "client_server_protocol/user/set_user_password_request.h"
#include "client_server_protocol/user/set_user_status_request.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"
#include "storage/storage_interface/dao/text_message_window_budget.h"

#include <functional>
#include <memory>

namespace ended_session_test {

using client_server_protocol::CallEndReason;
using client_server_protocol::NetworkMessage;
using client_server_protocol::NetworkMessageType;
using client_server_protocol::Request;
using client_server_protocol::Response;
using processor_test::ProtocolClient;

// The start of the error text on a refused request's response; the tests match it with startsWith,
// since more text follows the colon.
const QString kLoginFirst = QStringLiteral("You need to login first to perform this action: ");

// Adds erin, frank and the administrator root to the members the base fixture provides, and puts
// all seven in one public room. Root's client m_root makes every change and every post, so the
// member under test only ever listens.
class EndedSessionTest : public room_message_test::RoomMessageFixture
{
protected:
    // Fixed user ids passed to createUser in SetUp; erin and frank serve only the third test,
    // which needs a pair of users for each of its cases.
    static constexpr qint64 kRoot = 9;
    static constexpr qint64 kErin = 5;
    static constexpr qint64 kFrank = 6;

    // How a user's sign-in is withdrawn by the administrator.
    struct Change
    {
        // Shown by SCOPED_TRACE and worked into the posted texts, e.g. "after the suspension".
        const char *label;
        // Builds a new request for each call from a fresh request id and the target user's id,
        // because ask takes the request by reference and the unique_ptr is dropped after the call.
        std::function<std::unique_ptr<Request>(qint32 requestId, qint64 userId)> request;
        // The response type that applyChange waits for on root's connection.
        NetworkMessageType answerType;
    };

    // The order matters: the first test pairs entry i with member i (suspension with alice,
    // deletion with bob, and so on), and the third test takes first() as the suspension.
    static QList<Change> changes()
    {
        return {
            {"suspension",
             [](qint32 id, qint64 userId) {
                 return std::make_unique<client_server_protocol::SetUserStatusRequest>(id, userId,
                                                                                       UserStatus::Suspended);
             },
             NetworkMessageType::SetUserStatusResponse},
            {"deletion",
             [](qint32 id, qint64 userId) {
                 // A deletion here is a status change to DeletionInProgress, sent through the same
                 // request type as the suspension.
                 return std::make_unique<client_server_protocol::SetUserStatusRequest>(id, userId,
                                                                                       UserStatus::DeletionInProgress);
             },
             NetworkMessageType::SetUserStatusResponse},
            {"password change",
             [](qint32 id, qint64 userId) {
                 // The new password no longer matches the userName + "-password" form that
                 // listening() logs in with.
                 return std::make_unique<client_server_protocol::SetUserPasswordRequest>(
                     id, userId, QString(), QStringLiteral("new-password"));
             },
             NetworkMessageType::SetUserPasswordResponse},
            {"rename",
             [](qint32 id, qint64 userId) {
                 // The new name is unique for each user, e.g. "renamed-5" for kErin.
                 return std::make_unique<client_server_protocol::SetUserNameRequest>(
                     id, userId, QStringLiteral("renamed-%1").arg(userId));
             },
             NetworkMessageType::SetUserNameResponse},
        };
    }

    void SetUp() override
    {
        // The base SetUp must run first, because createUser, createPublicRoom and loggedIn rely on
        // what it sets up.
        RoomMessageFixture::SetUp();
        // Root alone is created with the last flag set, and root makes every change in these
        // tests.
        createUser(kRoot, QStringLiteral("root"), QStringLiteral("root-password"), UserStatus::Active, true);
        createUser(kErin, QStringLiteral("erin"), QStringLiteral("erin-password"));
        createUser(kFrank, QStringLiteral("frank"), QStringLiteral("frank-password"));
        // Every user joins, so each post fans out to all connected members, and any two of them
        // can start a call in the room.
        m_roomId = createPublicRoom(QStringLiteral("busy"), {kRoot, kAlice, kBob, kCarol, kDave, kErin, kFrank});
        m_root = loggedIn(QStringLiteral("root"));
    }

    // A client logged in after the handshake, which events reach.
    ProtocolClient *listening(const QString &userName)
    {
        // Each call opens a new connection, so a test gets a fresh session per member.
        ProtocolClient *client = connectProtocolClient();
        // The handshake comes first because events reach only connections that have completed one.
        EXPECT_TRUE(
            client->ask<NetworkMessage>(client_server_protocol::HandshakeRequest(nextRequestId(), 21, HostPort(), {}),
                                        NetworkMessageType::HandshakeResponse));
        // The password follows the pattern used in SetUp, e.g. "erin" logs in with
        // "erin-password".
        const auto login = client->ask<client_server_protocol::LoginResponse>(
            client_server_protocol::LoginRequest(nextRequestId(), userName, userName + QStringLiteral("-password"),
                                                 ClientType::Windows, QString(), false),
            NetworkMessageType::LoginResponse);
        // A failed login is only an EXPECT, so the client is still returned and the test goes on
        // to fail at its own checks.
        EXPECT_TRUE(login && login->status() == LoginResponseStatus::Success);
        return client;
    }

    void applyChange(const Change &change, qint64 userId)
    {
        // The answer is awaited, so the change is committed before the caller posts or checks
        // anything.
        const auto answer = m_root->ask<Response>(*change.request(nextRequestId(), userId), change.answerType);
        // ASSERT_TRUE returns from this helper only; the calling test keeps running.
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->error().errorText().isEmpty()) << answer->error().errorText().toStdString();
    }

    client_server_protocol::CreateTextMessageRequest postRequest(const QString &text)
    {
        return client_server_protocol::CreateTextMessageRequest(nextRequestId(), m_roomId, 0, TextMessageType::Regular,
                                                                TextMarkupType::TextPlain, text,
                                                                TextMessageProperties().toByteArray());
    }

    // Root posts and waits for the answer: by then the events of the post are
    // queued to every connection they go to.
    void rootPosts(const QString &text)
    {
        // Waiting for the response orders the post after any change made before it.
        const auto answer = m_root->ask<Response>(postRequest(text), NetworkMessageType::CreateTextMessageResponse);
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->error().errorText().isEmpty());
    }

    // The texts of the created-message events the client received.
    static QStringList createdTexts(ProtocolClient *client)
    {
        QStringList texts;
        // A timeout of 0 takes only events that have already arrived, so the loop stops at the
        // first missing one instead of waiting.
        while (const auto event = client->take<client_server_protocol::TextMessageCreatedEvent>(
                   NetworkMessageType::TextMessageCreatedEvent, 0)) {
            texts.append(event->textMessage().text());
        }
        return texts;
    }

    bool isStored(const QString &text)
    {
        // The window of up to 1000000 messages with an unbounded budget is meant to return the
        // whole room, so any stored post is found.
        const TextMessageSet messages = m_engine->textMessageEngine()->selectLatestTextMessagesInRoom(
            m_roomId, 0, 1000000, TextMessageWindowBudget::kUnbounded);
        return std::any_of(messages.begin(), messages.end(),
                           [&](const TextMessage &message) { return message.text() == text; });
    }

    // Writes the messages in one write, so that the server reads them together.
    static void sendInOneWrite(ProtocolClient *client, const QList<const NetworkMessage *> &messages)
    {
        // Each message gets its own DataFrame, and the frames are concatenated, so one socket
        // write carries several complete messages. For example, a logout followed by a post
        // arrives at the server in the same read.
        QByteArray bytes;
        for (const NetworkMessage *message : messages) {
            bytes.append(DataFrame(message->toByteArray(false)).toByteArray());
        }
        client->socket()->write(bytes);
    }

    // The caller starts a call to the callee in the room; the callee's client hears it ring.
    void startCall(ProtocolClient *caller, ProtocolClient *callee, qint64 calleeUserId, const QByteArray &callId)
    {
        // The room is m_roomId for every call, so both sides must be members, which SetUp ensures.
        const auto started = caller->ask<Response>(
            client_server_protocol::StartCallRequest(nextRequestId(), callId, m_roomId, calleeUserId),
            NetworkMessageType::StartCallResponse);
        ASSERT_TRUE(started);
        EXPECT_TRUE(started->error().errorText().isEmpty()) << started->error().errorText().toStdString();
        // Taking the IncomingCallEvent here consumes it, so later takes on the callee see only
        // what follows the ring.
        EXPECT_TRUE(callee->take<NetworkMessage>(NetworkMessageType::IncomingCallEvent));
    }

    void acceptCall(ProtocolClient *caller, ProtocolClient *callee, const QByteArray &callId)
    {
        // The callee answers over its own connection, and then the caller's CallAcceptedEvent is
        // consumed.
        const auto accepted = callee->ask<Response>(client_server_protocol::AcceptCallRequest(nextRequestId(), callId),
                                                    NetworkMessageType::AcceptCallResponse);
        ASSERT_TRUE(accepted);
        EXPECT_TRUE(accepted->error().errorText().isEmpty()) << accepted->error().errorText().toStdString();
        EXPECT_TRUE(caller->take<NetworkMessage>(NetworkMessageType::CallAcceptedEvent));
    }

    // Set in SetUp to the id of the room that every test posts to and calls in.
    qint64 m_roomId = 0;
    ProtocolClient *m_root = nullptr;
};

TEST_F(EndedSessionTest, AMemberWhoseSignInIsWithdrawnGetsNoFurtherEvent)
{
    // members, names and changes() line up by index and must keep the same count of four.
    const QList<qint64> members = {kAlice, kBob, kCarol, kDave};
    const QStringList names = {QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol"),
                               QStringLiteral("dave")};
    const QList<Change> cases = changes();
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Change &change = cases.at(i);
        SCOPED_TRACE(change.label);
        // A new member for each case, so an earlier change cannot affect a later one.
        ProtocolClient *member = listening(names.at(i));
        const QString before = QStringLiteral("before the %1").arg(change.label);
        rootPosts(before);
        // This proves the member was receiving events, so a missing event after the change can
        // only come from the change itself.
        EXPECT_TRUE(member->take<NetworkMessage>(NetworkMessageType::TextMessageCreatedEvent)) << "the member listens";

        // The change targets the member's user id, not a name, which keeps the rename case simple.
        applyChange(change, members.at(i));
        const QString after = QStringLiteral("after the %1").arg(change.label);
        rootPosts(after);
        // The connection still closes on its own timer; all it got is read by then.
        EXPECT_TRUE(member->waitForDisconnected());
        EXPECT_FALSE(createdTexts(member).contains(after));
    }
}

TEST_F(EndedSessionTest, RequestsInTheSameWriteAsTheLogoutAreRefused)
{
    // A post after the logout is never stored.
    ProtocolClient *alice = listening(QStringLiteral("alice"));
    // Logout and post share one write, so the server reads the post after it has committed the
    // logout.
    const client_server_protocol::LogoutRequest logout(nextRequestId());
    const auto post = postRequest(QStringLiteral("after the logout"));
    sendInOneWrite(alice, {&logout, &post});
    // The logout itself is still answered before the connection closes.
    const auto loggedOut = alice->take<Response>(NetworkMessageType::LogoutResponse);
    ASSERT_TRUE(loggedOut);
    EXPECT_TRUE(loggedOut->error().errorText().isEmpty());
    EXPECT_TRUE(alice->waitForDisconnected());
    // The refusal is optional, because the connection may close before it is written; if it does
    // arrive, it must be the login-first error.
    if (const auto refused = alice->take<Response>(NetworkMessageType::CreateTextMessageResponse, 0)) {
        EXPECT_TRUE(refused->error().errorText().startsWith(kLoginFirst)) << refused->error().errorText().toStdString();
    }
    // The store is the firm check: whether or not a refusal arrived, the post must not exist.
    EXPECT_FALSE(isStored(QStringLiteral("after the logout")));

    // An accept after the callee's logout accepts nothing: the call ends for
    // the caller as a decline of its only device.
    ProtocolClient *carol = listening(QStringLiteral("carol"));
    ProtocolClient *bob = listening(QStringLiteral("bob"));
    // Carol calls bob, and bob's client hears it ring before it logs out.
    startCall(carol, bob, kBob, "call-after-logout");
    const client_server_protocol::LogoutRequest bobLogout(nextRequestId());
    const client_server_protocol::AcceptCallRequest accept(nextRequestId(), "call-after-logout");
    // Logout and accept go in one write, so the accept is read after the logout is committed.
    sendInOneWrite(bob, {&bobLogout, &accept});
    const auto ended = carol->take<client_server_protocol::CallEndedEvent>(NetworkMessageType::CallEndedEvent);
    ASSERT_TRUE(ended);
    // Bob has only this one device, so his logout ends the call for carol as a decline.
    EXPECT_EQ(ended->reason(), CallEndReason::Declined);
    EXPECT_TRUE(bob->waitForDisconnected());
    if (const auto refused = bob->take<Response>(NetworkMessageType::AcceptCallResponse, 0)) {
        EXPECT_TRUE(refused->error().errorText().startsWith(kLoginFirst)) << refused->error().errorText().toStdString();
    }
    // Waiting 200 ms confirms that no accept reached carol late, after the decline.
    EXPECT_FALSE(carol->pendingTypes(200).contains(NetworkMessageType::CallAcceptedEvent));
}

TEST_F(EndedSessionTest, ACallEndsForTheOtherSideWhenACallerOrCalleeIsSuspended)
{
    // One case per combination under test: an accepted call with either side suspended, and a
    // ringing call with its caller suspended.
    struct Case
    {
        const char *label;
        QString caller;
        QString callee;
        qint64 calleeUserId;
        bool isAccepted;
        bool isCallerSuspended;
        CallEndReason expected;
    };
    // A new pair of users for each case, because nothing in the test lifts a suspension.
    const QList<Case> cases = {
        {"accepted, caller suspended", "alice", "bob", kBob, true, true, CallEndReason::RemoteEnded},
        {"accepted, callee suspended", "carol", "dave", kDave, true, false, CallEndReason::RemoteEnded},
        {"ringing, caller suspended", "erin", "frank", kFrank, false, true, CallEndReason::Canceled},
    };
    // Maps the names in the cases to the ids that applyChange needs.
    const QHash<QString, qint64> userIds = {{"alice", kAlice}, {"bob", kBob},   {"carol", kCarol},
                                            {"dave", kDave},   {"erin", kErin}, {"frank", kFrank}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ProtocolClient *caller = listening(c.caller);
        ProtocolClient *callee = listening(c.callee);
        // A distinct call id per case, e.g. "call-erin" for the ringing case.
        const QByteArray callId = QByteArray("call-") + c.caller.toLatin1();
        startCall(caller, callee, c.calleeUserId, callId);
        if (c.isAccepted) {
            acceptCall(caller, callee, callId);
        }
        // The suspended client is the one whose connection must close; the other is the one that
        // must be told the call ended.
        ProtocolClient *suspended = c.isCallerSuspended ? caller : callee;
        ProtocolClient *other = c.isCallerSuspended ? callee : caller;
        // changes().first() is the suspension, so reordering changes() would alter this test.
        applyChange(changes().first(), userIds.value(c.isCallerSuspended ? c.caller : c.callee));
        const auto ended = other->take<client_server_protocol::CallEndedEvent>(NetworkMessageType::CallEndedEvent);
        ASSERT_TRUE(ended);
        EXPECT_EQ(ended->callId(), callId);
        EXPECT_EQ(ended->reason(), c.expected);
        // After the disconnect, a take with timeout 0 finds only what had already arrived, and no
        // CallEndedEvent may be among it.
        EXPECT_TRUE(suspended->waitForDisconnected());
        EXPECT_FALSE(suspended->take<NetworkMessage>(NetworkMessageType::CallEndedEvent, 0))
            << "the ended session is told nothing";
    }
}

} // namespace ended_session_test
