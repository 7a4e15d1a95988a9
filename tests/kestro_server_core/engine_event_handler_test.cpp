/*
 * Checks how the server's EngineEventHandler turns engine changes into client events, push
 * notifications and session changes. Each test builds sessions with the SessionFixture helpers and
 * triggers a change through m_engine. It then drains each Client's queued network messages by
 * type, or inspects m_pushes, the recording sender that every test installs. Draining consumes the
 * messages, so a later check sees only newer events. Room membership comes from the fixture's
 * data: bob shares room 10 with alice, while erin and dave do not.
 */
#include "client_server_protocol/attachment/attachment_deleted_event.h"
#include "client_server_protocol/synchronisation/data_sync_required_event.h"
#include "client_server_protocol/text_message/text_message_created_event.h"
#include "client_server_protocol/user/user_picture_changed_event.h"
#include "engine/events/attachment_deleted_engine_event.h"
#include "engine/events/attachment_updated_engine_event.h"
#include "engine/attachment_engine.h"
#include "engine/events/text_messages_marked_as_read_engine_event.h"
#include "engine/server_property_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_picture_engine.h"
#include "engine/user_session_snapshot_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/engine_event_handler.h"
#include "log_capture.h"
#include "persistent_data_entities/server_options/push_notification_options.h"
#include "persistent_data_entities/server_property/web_api_access_tokens.h"
#include "persistent_data_entities/session/user_session_snapshot.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "recording_push_notification_sender.h"
#include "session_test_support.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>

#include <algorithm>
#include <utility>

namespace engine_event_handler_test {

using client_server_protocol::NetworkMessageType;
using session_test::Client;
using session_test::kAlice;
using session_test::kBob;
using session_test::kCarol;
using session_test::kDave;
using session_test::kErin;

// Fixture that adds a recording push sender to the session fixture, plus helpers that build
// messages, mute a room and collect created-message ids.
class EngineEventHandlerTest : public session_test::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Installed after the base set-up, once the server it builds exists, so every test finds
        // its pushes in m_pushes.
        m_server->setPushNotificationSender(&m_pushes);
    }

    void TearDown() override
    {
        // Detached before the base tear-down so the server holds no pointer to m_pushes while it
        // is torn down.
        m_server->setPushNotificationSender(nullptr);
        SessionFixture::TearDown();
    }

    // Builds a Regular, plain-text message with empty properties whose created and modified times
    // are both the current time; the fourth argument stays 0.
    static TextMessage plainMessage(qint64 textMessageId, qint64 authorId, qint64 roomId, const QString &text)
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        return TextMessage(textMessageId, authorId, roomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
                           text, TextMessageProperties(), now, now);
    }

    // Reads the stored relation's properties and writes them back with only the mute flag changed,
    // so its other settings survive; the relation must already exist.
    void muteRoomForUser(qint64 userId, qint64 roomId)
    {
        UserToRoomRelationEngine *relations = m_engine->userToRoomRelationEngine();
        UserToRoomRelationProperties properties =
            relations->findUserToRoomRelationByUserIdAndRoomId(userId, roomId).properties();
        properties.setIsNotificationsMuted(true);
        relations->updateUserToRoomRelation(UserToRoomRelation(userId, roomId, properties));
    }

    // Drains the client's TextMessageCreatedEvents and returns their ids in arrival order; because
    // draining consumes them, a check that took 301 leaves only {302} for the next call.
    QList<qint64> createdEventIds(Client *client)
    {
        QList<qint64> ids;
        for (const auto &event : drainOfType<client_server_protocol::TextMessageCreatedEvent>(
                 client, NetworkMessageType::TextMessageCreatedEvent)) {
            ids.append(event->textMessage().textMessageId());
        }
        return ids;
    }

    // Collects text-message pushes and per-device drops for the fixture's lifetime.
    RecordingPushNotificationSender m_pushes;
};

// All three messages come from one engine event, and each member connection must get them as 101,
// 102, 103, the author's second connection included.
TEST_F(EngineEventHandlerTest, CreatedMessagesReachEveryMemberConnectionInSetOrder)
{
    Client *alice = connectClient(createSession(kAlice));
    Client *aliceSecond = connectClient(createSession(kAlice));
    Client *bob = connectClient(createSession(kBob));
    Client *erin = connectClient(createSession(kErin));

    // One engine event carrying three messages.
    m_engine->textMessageEngine()->createOrUpdateTextMessages(
        {plainMessage(101, kAlice, 10, "one"), plainMessage(102, kAlice, 10, "two"),
         plainMessage(103, kAlice, 10, "three")});

    const QList<qint64> expected = {101, 102, 103};
    EXPECT_EQ(createdEventIds(alice), expected) << "the author's own connections included";
    EXPECT_EQ(createdEventIds(aliceSecond), expected);
    EXPECT_EQ(createdEventIds(bob), expected);
    EXPECT_TRUE(createdEventIds(erin).isEmpty()) << "not a member of the room";
}

TEST_F(EngineEventHandlerTest, PushGoesOnlyToEligibleMobileSessions)
{
    // Pushes are turned on by the server option. Alice's Android session belongs to the author and
    // bob's Windows session has no device token, so only bob's iOS session qualifies.
    properties()->setPushNotificationOptions(PushNotificationOptions(true));
    createSession(kAlice, ClientType::Android, "alice-token");
    UserSession *bobPhone = createSession(kBob, ClientType::iOS, "bob-token");
    createSession(kBob, ClientType::Windows);
    // Online: pushes do not look at presence or connections.
    connectClient(bobPhone);

    m_engine->textMessageEngine()->createTextMessage(plainMessage(201, kAlice, 10, "hello bob"));

    ASSERT_EQ(m_pushes.m_textMessagePushes.size(), 1u) << "not the author, not a session without a token";
    const TextMessagePushNotification &push = m_pushes.m_textMessagePushes.front();
    EXPECT_EQ(push.m_userId, kBob);
    EXPECT_EQ(push.m_deviceToken, "bob-token");
    EXPECT_EQ(push.m_clientType, ClientType::iOS);
    EXPECT_EQ(push.m_badge, 0);
    EXPECT_EQ(push.m_roomId, 10);
    EXPECT_EQ(push.m_textMessageId, 201);
    // Title is the author's user name and body the message text as sent.
    EXPECT_EQ(push.m_title, "alice");
    EXPECT_EQ(push.m_body, "hello bob");

    // After muting, the recorded list must still hold only the first push, so its size stays 1.
    muteRoomForUser(kBob, 10);
    m_engine->textMessageEngine()->createTextMessage(plainMessage(202, kAlice, 10, "muted"));
    EXPECT_EQ(m_pushes.m_textMessagePushes.size(), 1u) << "muted relation";
}

// A message posted right after a member's suspension is pushed to none of the
// member's devices.
TEST_F(EngineEventHandlerTest, NoPushReachesASuspendedMember)
{
    // Both of bob's devices carry tokens, so either could get pushes until the suspension.
    properties()->setPushNotificationOptions(PushNotificationOptions(true));
    createSession(kBob, ClientType::iOS, "bob-phone");
    createSession(kBob, ClientType::Android, "bob-tablet");
    const User bob = m_engine->userEngine()->findUserByUserId(kBob);
    // Rewrites bob with Suspended status and lastModified one millisecond later, keeping every
    // other field.
    m_engine->userEngine()->updateUser(User(bob.userId(), bob.userName(), bob.passwordHash(), UserStatus::Suspended,
                                            bob.isAdmin(), bob.properties(), bob.createdUtcMillis(),
                                            bob.lastModifiedUtcMillis() + 1));

    m_engine->textMessageEngine()->createTextMessage(plainMessage(301, kAlice, 10, "after the suspension"));
    EXPECT_TRUE(m_pushes.m_textMessagePushes.empty());
    EXPECT_EQ(m_pushes.m_drops.size(), 2u) << "what was held for either device";
}

TEST_F(EngineEventHandlerTest, PushesDisabledOrNoSenderBuildNothingButEventsStillGo)
{
    createSession(kBob, ClientType::Android, "bob-token");
    Client *bob = connectClient(createSession(kBob));
    // With the option off no push is built, yet bob's connected session still gets the created
    // event.
    properties()->setPushNotificationOptions(PushNotificationOptions(false));
    m_engine->textMessageEngine()->createTextMessage(plainMessage(301, kAlice, 10, "quiet"));
    EXPECT_TRUE(m_pushes.m_textMessagePushes.empty());
    EXPECT_EQ(createdEventIds(bob), QList<qint64>{301});

    properties()->setPushNotificationOptions(PushNotificationOptions(true));
    // Option back on but no sender set: the event must still reach bob.
    m_server->setPushNotificationSender(nullptr);
    m_engine->textMessageEngine()->createTextMessage(plainMessage(302, kAlice, 10, "no sender"));
    // Only 302 arrives, since 301 was drained by the earlier check.
    EXPECT_EQ(createdEventIds(bob), QList<qint64>{302});
}

TEST_F(EngineEventHandlerTest, MemberWithoutRelationIsLoggedAndSkipped)
{
    // Dave has an Android session with a token but no relation to room 10.
    UserSession *dave = createSession(kDave, ClientType::Android, "dave-token");
    const TextMessage message = plainMessage(401, kAlice, 10, "x");
    LogCapture log;
    // The handler is found as a child object of the server and called directly with dave's
    // session.
    EngineEventHandler *handler = m_server->findChild<EngineEventHandler *>();
    ASSERT_NE(handler, nullptr);
    EXPECT_FALSE(handler->isEligibleForTextMessagePushNotification(dave, message));
    // The check must answer false and log the shown critical message for the missing relation.
    EXPECT_TRUE(log.contains(QtCriticalMsg, "UserToRoomRelation not found by userId=4 and roomId=10"));
}

// One parameter of the user-update test: the case name, an edit applied to alice's stored user,
// and the outcomes expected from it.
struct UserChangeCase
{
    const char *name;
    std::function<void(User &)> change;
    // Whether the edit should revoke and end alice's sessions.
    bool endsSessions;
    // Only a new password revokes the web API access token.
    bool revokesToken = false;
};

class UserUpdateTest : public EngineEventHandlerTest, public ::testing::WithParamInterface<UserChangeCase>
{
};

TEST_P(UserUpdateTest, EndsSessionsAtOnceAndClosesThemOneSecondLaterOnlyForNameHashOrStatus)
{
    // QPointer lets the test see when a session is deleted; the Android session carries a token so
    // that a push drop can be counted.
    const QList<QPointer<UserSession>> aliceSessions = {createSession(kAlice),
                                                        createSession(kAlice, ClientType::Android, "token")};
    Client *bob = connectClient(createSession(kBob));
    // pump then drain clears bob's start-up messages, so only events caused by the update are
    // counted.
    pump();
    drain(bob);

    // Tokens for both users: alice's must survive unless the password changed, and bob's must
    // survive in every case.
    WebApiAccessTokens tokens;
    tokens.insert(WebApiAccessToken(kAlice, 0, QByteArray(16, 'a')));
    tokens.insert(WebApiAccessToken(kBob, 0, QByteArray(16, 'b')));
    m_engine->serverPropertyEngine()->setWebApiAccessTokens(tokens);

    User user = m_engine->userEngine()->findUserByUserId(kAlice);
    GetParam().change(user);
    // Timer starts just before updateUser so the closing delay is measured from the change.
    QElapsedTimer sinceUpdate;
    sinceUpdate.start();
    m_engine->userEngine()->updateUser(user);

    // Ended and refused from the change on: no lookup finds them, though they
    // stay a moment to close their connections.
    for (const QPointer<UserSession> &session : aliceSessions) {
        ASSERT_FALSE(session.isNull());
        EXPECT_EQ(session->isSignInRevoked(), GetParam().endsSessions);
        EXPECT_EQ(session->isEnded(), GetParam().endsSessions);
    }
    // Ended sessions leave the pool lookup at once: 0 when ended, otherwise both 2.
    EXPECT_EQ(pool()->userSessionsByUserId(kAlice).size(), GetParam().endsSessions ? 0 : 2);
    // The pushes held for the phone are dropped.
    const auto phoneDrop = std::make_pair(kAlice, QStringLiteral("token"));
    // One drop for alice's phone token when sessions end, none otherwise.
    EXPECT_EQ(std::count(m_pushes.m_drops.cbegin(), m_pushes.m_drops.cend(), phoneDrop),
              GetParam().endsSessions ? 1 : 0);
    // None of them comes back after a restart.
    const QList<UserSessionSnapshot> snapshots = m_engine->userSessionSnapshotEngine()->takeAllUserSessionSnapshots();
    // Putting the taken snapshots straight back keeps the store unchanged while the test counts
    // alice's entries: none when ended, one otherwise.
    m_engine->userSessionSnapshotEngine()->replaceAllUserSessionSnapshots(snapshots);
    EXPECT_EQ(std::count_if(snapshots.cbegin(), snapshots.cend(),
                            [](const UserSessionSnapshot &snapshot) { return snapshot.userId() == kAlice; }),
              GetParam().endsSessions ? 0 : 1);

    // Bob shares a room with alice: one data-sync event.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !drainOfType<client_server_protocol::DataSyncRequiredEvent>(
                        bob, NetworkMessageType::DataSyncRequiredEvent)
                        .isEmpty();
        },
        30000));
    // True once every alice session has been deleted, which nulls its QPointer.
    const auto allGone = [&] {
        return std::all_of(aliceSessions.cbegin(), aliceSessions.cend(),
                           [](const QPointer<UserSession> &session) { return session.isNull(); });
    };
    if (GetParam().endsSessions) {
        // Ended sessions are deleted about a second after the update; 900 ms leaves slack for
        // timer precision.
        EXPECT_TRUE(QTest::qWaitFor(allGone, 30000));
        EXPECT_GE(sinceUpdate.elapsed(), 900);
    } else {
        // Waits 1300 ms, past that second, to show unchanged sessions are not closed.
        QTest::qWait(1300);
        EXPECT_EQ(pool()->userSessionsByUserId(kAlice).size(), 2);
    }
    EXPECT_EQ(pool()->userSessionsByUserId(kBob).size(), 1);
    const WebApiAccessTokens tokensAfter = m_engine->serverPropertyEngine()->webApiAccessTokens();
    // userIdByToken returns -1 for a token no longer stored; only the password case expects that.
    EXPECT_EQ(tokensAfter.userIdByToken(QByteArray(16, 'a')), GetParam().revokesToken ? -1 : kAlice);
    EXPECT_EQ(tokensAfter.userIdByToken(QByteArray(16, 'b')), kBob);
}

// Each case rebuilds alice's user with one field changed and lastModified raised by one; the name
// callback turns the case name into the test-name suffix.
INSTANTIATE_TEST_SUITE_P(
    Changes, UserUpdateTest,
    ::testing::Values(
        UserChangeCase{"Renamed",
                       [](User &u) {
                           u = User(u.userId(), "alice2", u.passwordHash(), u.status(), u.isAdmin(), u.properties(),
                                    u.createdUtcMillis(), u.lastModifiedUtcMillis() + 1);
                       },
                       true},
        UserChangeCase{"PasswordHash",
                       [](User &u) {
                           u = User(u.userId(), u.userName(), User::hashPassword("other"), u.status(), u.isAdmin(),
                                    u.properties(), u.createdUtcMillis(), u.lastModifiedUtcMillis() + 1);
                       },
                       true, true},
        UserChangeCase{"Suspended",
                       [](User &u) {
                           u = User(u.userId(), u.userName(), u.passwordHash(), UserStatus::Suspended, u.isAdmin(),
                                    u.properties(), u.createdUtcMillis(), u.lastModifiedUtcMillis() + 1);
                       },
                       true},
        UserChangeCase{"AdministratorFlagOnly",
                       [](User &u) {
                           // Only the administrator flag changes, which must leave the sessions,
                           // the snapshot and the token untouched.
                           u = User(u.userId(), u.userName(), u.passwordHash(), u.status(), true, u.properties(),
                                    u.createdUtcMillis(), u.lastModifiedUtcMillis() + 1);
                       },
                       false}),
    [](const ::testing::TestParamInfo<UserChangeCase> &info) { return info.param.name; });

TEST_F(EngineEventHandlerTest, DeletedPictureSendsEmptyPictureWithUserId)
{
    Client *bob = connectClient(createSession(kBob));
    Client *carol = connectClient(createSession(kCarol));
    Client *erin = connectClient(createSession(kErin));
    // Users who share a room with alice must each get a non-null picture with her id, empty image
    // data and zero timestamps.
    m_engine->userPictureEngine()->deleteUserPicture(kAlice);

    for (Client *client : {bob, carol}) {
        const auto events = drainOfType<client_server_protocol::UserPictureChangedEvent>(
            client, NetworkMessageType::UserPictureChangedEvent);
        ASSERT_EQ(events.size(), 1);
        const UserPicture &picture = events.first()->userPicture();
        EXPECT_FALSE(picture.isNull());
        EXPECT_EQ(picture.userId(), kAlice);
        EXPECT_TRUE(picture.imageData().isEmpty());
        EXPECT_EQ(picture.createdUtcMillis(), 0);
        EXPECT_EQ(picture.lastModifiedUtcMillis(), 0);
    }
    EXPECT_TRUE(drainOfType<client_server_protocol::UserPictureChangedEvent>(
                    erin, NetworkMessageType::UserPictureChangedEvent)
                    .isEmpty())
        << "shares no room with alice and is no administrator";
}

TEST_F(EngineEventHandlerTest, NewUserJoinsEveryRoomFlaggedForAutoAdd)
{
    // Room 12 takes new users; rooms 10 and 11 do not.
    const Room stored = m_engine->roomEngine()->findRoomByRoomId(12);
    // Room 12 is flagged by rewriting its stored properties with lastModified raised by one.
    RoomProperties flagged = stored.properties();
    flagged.setAutoAddNewUsersToThisRoom(true);
    m_engine->roomEngine()->updateRoom(Room(stored.roomId(), stored.roomType(), stored.roomName(), flagged,
                                            stored.createdUtcMillis(), stored.lastModifiedUtcMillis() + 1));
    Client *erin = connectClient(createSession(kErin));
    // pump, waiting for the data-sync flush and drain clear erin's events from the room change, so
    // the later wait sees only the new user's effect.
    pump();
    ASSERT_TRUE(waitForDataSyncFlush());
    drain(erin);

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_engine->userEngine()->createUser(
        User(7, "gina", User::hashPassword("pw"), UserStatus::Active, false, UserProperties(), now, now));

    // The new user gets a relation only to room 12, the single flagged room.
    EXPECT_EQ(m_engine->userToRoomRelationEngine()->roomIdsByUserId(7), FlatSet<qint64>{12});
    // Erin now shares room 12 with the new user.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !drainOfType<client_server_protocol::DataSyncRequiredEvent>(
                        erin, NetworkMessageType::DataSyncRequiredEvent)
                        .isEmpty();
        },
        30000));
}

TEST_F(EngineEventHandlerTest, EventsWithoutClientsOrWithoutTheirMessageSendNothing)
{
    // Three engine events are emitted directly: a null attachment update, a deletion in a room no
    // client is in, and a mark-as-read by alice; none may reach alice's client.
    Client *alice = connectClient(createSession(kAlice));
    pump();
    drain(alice);
    LogCapture log;
    emit m_engine->engineEvent(AttachmentUpdatedEngineEvent(Attachment(), Attachment()));
    // A room no client is in.
    emit m_engine->engineEvent(AttachmentDeletedEngineEvent(55, 9999, 9999));
    emit m_engine->engineEvent(TextMessagesMarkedAsReadEngineEvent(kAlice));
    // The null attachment's update is expected to log a critical message for text message id 0 and
    // to send nothing.
    EXPECT_TRUE(log.contains(QtCriticalMsg, "TextMessage not found by textMessageId= 0"));
    // Waiting for the data-sync flush lets any delayed event arrive before the queue is checked.
    ASSERT_TRUE(waitForDataSyncFlush());
    EXPECT_TRUE(drain(alice).isEmpty());
}

// A user deletes her own message that carries a file: the attachment's
// deletion event comes after the message is gone, and still reaches the
// room's connections, with nothing logged as a fault.
TEST_F(EngineEventHandlerTest, DeletingAMessageWithItsFileTellsTheRoomWithoutFaults)
{
    // Bob is in room 10 with alice; erin is not, so only bob should see the deletion.
    Client *bob = connectClient(createSession(kBob));
    Client *erin = connectClient(createSession(kErin));
    m_engine->textMessageEngine()->createTextMessage(plainMessage(501, kAlice, 10, "with a file"));
    const Attachment attachment = m_engine->attachmentEngine()->createNewAttachment(501, QStringLiteral("f.txt"), 4);
    ASSERT_FALSE(attachment.isNull());
    // Clears the creation events so only deletion events remain to be counted.
    pump();
    drain(bob);
    drain(erin);

    LogCapture log;
    m_engine->textMessageEngine()->deleteTextMessage(501);
    // Confirms the message is already gone before the attachment event that follows it is checked.
    ASSERT_TRUE(m_engine->textMessageEngine()->findTextMessageByTextMessageId(501).isNull());
    const auto deleted =
        drainOfType<client_server_protocol::AttachmentDeletedEvent>(bob, NetworkMessageType::AttachmentDeletedEvent);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted.first()->attachmentId(), attachment.attachmentId());
    EXPECT_TRUE(
        drainOfType<client_server_protocol::AttachmentDeletedEvent>(erin, NetworkMessageType::AttachmentDeletedEvent)
            .isEmpty())
        << "not a member of the room";
    // Any critical or fatal entry fails the test and prints its text.
    for (const LogCapture::Entry &entry : log.entries()) {
        EXPECT_NE(entry.type, QtCriticalMsg) << entry.message.toStdString();
        EXPECT_NE(entry.type, QtFatalMsg) << entry.message.toStdString();
    }
}

} // namespace engine_event_handler_test
