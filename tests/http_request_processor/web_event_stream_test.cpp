// The WebSocket event stream with a python3-websockets client: who is let
// in, what each member's stream receives for posts, comments, deletions and
// attachments, and that streams end with their session and are released.

#include "built_in_data_web_fixture.h"

#include "log_capture.h"
#include "qstring_printer.h"

#include "engine/attachment_engine.h"
#include "tcp_connection/commit_gate.h"
#include "engine/user_engine.h"
#include "engine/user_session_snapshot_engine.h"
#include "kestro_server_core/user_session_pool.h"
#include "persistent_data_entities/session/user_session_snapshot.h"
#include "http_request_processor/impl/websockets/web_socket_connection.h"
#include "http_request_processor/impl/websockets/web_socket_server.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_properties.h"

#include <QtCore/QFile>
#include <QtWebSockets/QWebSocket>

// Freed memory stays in the address sanitizer's quarantine, so the resident
// size says nothing about releases there.
#if defined(__SANITIZE_ADDRESS__)
#define KESTRO_WEB_EVENT_STREAM_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRO_WEB_EVENT_STREAM_TEST_ASAN 1
#endif
#endif

namespace {

using web_test::EventStreamClient;
using web_test::parseStreamEvent;
using web_test::streamEventTypes;

// The close code and reason as the stream client reports them. 1008 is the WebSocket
// policy-violation code, so a refused or ended session shows up as this exact text.
const QString kAuthenticationFailed = QStringLiteral("1008 Authentication failed");

// Runs on the built-in data: bob, alice and the administrator with their rooms. Each stream is a
// separate python3-websockets client process, read through EventStreamClient.
class WebEventStreamTest : public web_test::BuiltInDataWebFixture
{
protected:
    http_request_processor_impl::WebSocketServer *webSocketServer() const { return m_webFront->webSocketServer(); }

    // The user's streams whose close has not begun.
    int openStreamsOf(qint64 userId) const
    {
        int open = 0;
        // A connection counts only while its socket is in ConnectedState. Once its close has begun
        // it no longer counts, even while the server still lists it, so this can be checked right
        // after a logout without waiting.
        for (const http_request_processor_impl::WebSocketConnection *connection : webSocketServer()->connections())
            open += connection->userId() == userId && connection->socket()->state() == QAbstractSocket::ConnectedState;
        return open;
    }

    // findChildren looks through every level below the server, so a socket counts until its object
    // is deleted. This measures release, not only close.
    int liveWebSockets() const { return int(webSocketServer()->findChildren<QWebSocket *>().size()); }

    // Resident set size in bytes on Linux: the second field of /proc/self/statm counted in pages,
    // times 4096 for 4 KiB pages.
    static qint64 residentBytes()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly)) {
            // With no readable statm both readings are 0, so the growth compared later comes out
            // as 0.
            return 0;
        }
        // value(1) gives an empty array when the field is missing, and that parses to 0.
        return statm.readAll().split(' ').value(1).toLongLong() * 4096;
    }

    // Posts straight through the engine, not over HTTP, so no request cookie is involved. A
    // parentId of 0 makes a top-level message, as the parentMessageId 0 checked below shows.
    qint64 postFromBob(qint64 roomId, const QString &text, qint64 parentId = 0)
    {
        return m_engine->textMessageEngine()->createNewTextMessage(m_bobId, roomId, parentId, TextMessageType::Regular,
                                                                   TextMarkupType::TextPlain, text, TextMessageProperties());
    }

    static QList<qint64> eventMessageIds(const QString &text)
    {
        // The ids of the "messages" array in one frame's data, in the order the frame lists them.
        return messageIds(parseStreamEvent(text).data.value(QStringLiteral("messages")).toArray());
    }
};

TEST_F(WebEventStreamTest, PostReachesTheMembersOfItsRoomOnly)
{
    const QString bobSession = bobCookie();
    // All three streams are accepted before the post, so any frame the post causes would reach
    // each of them.
    EventStreamClient *bob = openAcceptedStream(bobSession);
    EventStreamClient *admin = openAcceptedStream(adminCookie());
    EventStreamClient *alice = openAcceptedStream(aliceCookie());

    ASSERT_EQ(post(QStringLiteral("/api/v1/rooms/%1/messages").arg(m_adminBobRoomId), content("over the web"),
                   bobSession)
                  .statusCode,
              200);
    // No other message is posted in between, so the newest message in the room is the one just
    // sent.
    const qint64 messageId = m_engine->textMessageEngine()->lastTextMessageInRoom(m_adminBobRoomId).textMessageId();

    for (EventStreamClient *member : {bob, admin}) {
        // Bob and the administrator are the room's members, so each gets exactly a create event
        // followed by a room update.
        const QStringList texts = member->waitForMessages(2);
        ASSERT_EQ(streamEventTypes(texts), (QStringList{QStringLiteral("TextMessagesCreated"), QStringLiteral("RoomUpdated")}))
            << member->diagnostics().toStdString();
        // Each frame is one indented object {"data", "type"}.
        const QJsonObject frame = QJsonDocument::fromJson(texts.at(0).toUtf8()).object();
        // QJsonObject keys come out sorted, so this says the frame has exactly these two keys and
        // no others.
        EXPECT_EQ(frame.keys(), (QStringList{QStringLiteral("data"), QStringLiteral("type")}));
        // Four spaces before "data" means the frame is written in indented form, not compact.
        EXPECT_TRUE(texts.at(0).contains(QStringLiteral("\n    \"data\": {"))) << texts.at(0).toStdString();

        const QJsonObject created = parseStreamEvent(texts.at(0)).data.value(QStringLiteral("messages")).toArray().at(0).toObject();
        EXPECT_EQ(created.value(QStringLiteral("messageId")).toInteger(), messageId);
        EXPECT_EQ(created.value(QStringLiteral("text")).toString(), QStringLiteral("over the web"));
        EXPECT_EQ(created.value(QStringLiteral("messageType")).toString(), QStringLiteral("Regular"));
        EXPECT_EQ(created.value(QStringLiteral("markupType")).toString(), QStringLiteral("TextPlain"));
        EXPECT_EQ(created.value(QStringLiteral("parentMessageId")).toInteger(), 0);
        EXPECT_EQ(parseStreamEvent(texts.at(1)).data.value(QStringLiteral("room")).toObject().value(QStringLiteral("roomId")).toInteger(),
                  m_adminBobRoomId);
    }
    // The room as each member sees it: named after the other one, unread for the administrator.
    const QJsonObject adminRoom =
        parseStreamEvent(admin->messages().at(1)).data.value(QStringLiteral("room")).toObject();
    // The room's display name depends on who looks at it: each member sees the other member's
    // name.
    EXPECT_EQ(adminRoom.value(QStringLiteral("displayName")).toString(), QStringLiteral("Bob (Test User)"));
    EXPECT_EQ(adminRoom.value(QStringLiteral("unreadMessageCount")).toInt(), 2);
    const QJsonObject bobRoom = parseStreamEvent(bob->messages().at(1)).data.value(QStringLiteral("room")).toObject();
    EXPECT_EQ(bobRoom.value(QStringLiteral("displayName")).toString(), QStringLiteral("Admin"));
    EXPECT_EQ(bobRoom.value(QStringLiteral("unreadMessageCount")).toInt(), 0);

    // Alice is not in the room, so nothing arrives during half a second of waiting.
    EXPECT_EQ(alice->messagesAfter(500), QStringList()) << alice->diagnostics().toStdString();
}

TEST_F(WebEventStreamTest, CommentsAndTheirDeletionUpdateTheParent)
{
    const QString bobSession = bobCookie();
    EventStreamClient *alice = openAcceptedStream(aliceCookie());
    const qint64 parentId = postFromBob(m_welcomeRoomId, QStringLiteral("parent"));
    // Alice is in the welcome room. Her first two frames come from the parent post and must be
    // counted before the comment is sent.
    ASSERT_EQ(alice->waitForMessages(2).size(), 2) << alice->diagnostics().toStdString();

    ASSERT_EQ(post(QStringLiteral("/api/v1/messages/%1/comments").arg(parentId), content("a comment"), bobSession).statusCode,
              200);
    const qint64 commentId = m_engine->textMessageEngine()->lastTextMessageInRoom(m_welcomeRoomId).textMessageId();
    // waitForMessages returns every frame received so far, so the first two are skipped to keep
    // only what the comment caused.
    QStringList texts = alice->waitForMessages(5).mid(2);
    ASSERT_EQ(streamEventTypes(texts), (QStringList{QStringLiteral("TextMessagesCreated"), QStringLiteral("TextMessagesUpdated"),
                                                    QStringLiteral("RoomUpdated")}))
        << alice->diagnostics().toStdString();
    EXPECT_EQ(eventMessageIds(texts.at(0)), QList<qint64>{commentId});
    // A comment also updates its parent, which is sent again with its new comment count.
    EXPECT_EQ(eventMessageIds(texts.at(1)), QList<qint64>{parentId});
    const QJsonObject parent = parseStreamEvent(texts.at(1)).data.value(QStringLiteral("messages")).toArray().at(0).toObject();
    EXPECT_EQ(parent.value(QStringLiteral("commentCount")).toInt(), 1);

    ASSERT_EQ(deleteRequest(QStringLiteral("/api/v1/messages/%1").arg(commentId), bobSession).statusCode, 200);
    // Frames 5 to 7 belong to the deletion, after the 2 from the parent and the 3 from the
    // comment.
    texts = alice->waitForMessages(8).mid(5);
    ASSERT_EQ(streamEventTypes(texts), (QStringList{QStringLiteral("TextMessageDeleted"), QStringLiteral("TextMessagesUpdated"),
                                                    QStringLiteral("RoomUpdated")}))
        << alice->diagnostics().toStdString();
    // A deletion carries only ids: the room, the deleted message and its parent.
    EXPECT_EQ(parseStreamEvent(texts.at(0)).data, (QJsonObject{{QStringLiteral("roomId"), m_welcomeRoomId},
                                                               {QStringLiteral("messageId"), commentId},
                                                               {QStringLiteral("parentMessageId"), parentId}}));
    const QJsonObject updatedParent =
        parseStreamEvent(texts.at(1)).data.value(QStringLiteral("messages")).toArray().at(0).toObject();
    EXPECT_EQ(updatedParent.value(QStringLiteral("messageId")).toInteger(), parentId);
    EXPECT_EQ(updatedParent.value(QStringLiteral("commentCount")).toInt(), 0);
}

TEST_F(WebEventStreamTest, AttachmentsThatBecomeReadyAndDeletedRooms)
{
    EventStreamClient *bob = openAcceptedStream(bobCookie());
    EventStreamClient *alice = openAcceptedStream(aliceCookie());
    const qint64 messageId = postFromBob(m_adminBobRoomId, QStringLiteral("with a file"));
    // Drains bob's two frames for the post, so the third frame can only come from the attachments.
    ASSERT_EQ(bob->waitForMessages(2).size(), 2) << bob->diagnostics().toStdString();

    AttachmentEngine *attachments = m_engine->attachmentEngine();
    const Attachment failed = attachments->createNewAttachment(messageId, QStringLiteral("broken.pdf"), 10);
    const Attachment ready = attachments->createNewAttachment(messageId, QStringLiteral("report.pdf"), 10);
    ASSERT_FALSE(ready.isNull());
    // An attachment whose upload failed is never listed. Only the one that becomes ready causes an
    // update of its message.
    attachments->setAttachmentState(failed.attachmentId(), AttachmentState::UploadFromClientToServerFailed);
    attachments->setAttachmentState(ready.attachmentId(), AttachmentState::ReadyForDownloadFromServerToClient);

    const QStringList texts = bob->waitForMessages(3);
    ASSERT_EQ(streamEventTypes(texts).mid(2), QStringList{QStringLiteral("TextMessagesUpdated")})
        << bob->diagnostics().toStdString();
    const QJsonObject message = parseStreamEvent(texts.at(2)).data.value(QStringLiteral("messages")).toArray().at(0).toObject();
    EXPECT_EQ(message.value(QStringLiteral("messageId")).toInteger(), messageId);
    const QJsonArray listed = message.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.at(0).toObject().value(QStringLiteral("fileName")).toString(), QStringLiteral("report.pdf"));
    // After a further 300 ms bob still has exactly three frames, so neither the failed attachment
    // nor the ready one caused a second update.
    EXPECT_EQ(bob->messagesAfter(300).size(), 3) << bob->diagnostics().toStdString();

    // A deleted room is announced to those the engine names, though the
    // memberships are gone by then.
    m_engine->roomEngine()->deleteRoom(m_welcomeRoomId);
    for (EventStreamClient *member : {bob, alice}) {
        // The deletion's frame may come after others, so this waits for its type to appear
        // anywhere in the stream.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return streamEventTypes(member->messages()).contains(QStringLiteral("RoomDeleted")); }, 30000))
            << member->diagnostics().toStdString();
        const QStringList all = member->messages();
        // The deletion frame is located by its position among the event types.
        const QString deleted = all.at(streamEventTypes(all).indexOf(QStringLiteral("RoomDeleted")));
        EXPECT_EQ(parseStreamEvent(deleted).data, (QJsonObject{{QStringLiteral("roomId"), m_welcomeRoomId}}));
    }
}

TEST_F(WebEventStreamTest, OnlyALiveSessionOfAnActiveUserIsLetIn)
{
    const QString bobSession = bobCookie();
    const QString loggedOut = aliceCookie();
    ASSERT_EQ(post(QStringLiteral("/api/v1/logout"), {}, loggedOut).statusCode, 200);
    // Dave is created, logs in while still active, and only then is suspended, so his session
    // exists but belongs to a suspended user.
    createUser(60, QStringLiteral("dave"), QStringLiteral("dave-pw"));
    const QString suspendedSession = loginCookie(QStringLiteral("dave"), QStringLiteral("dave-pw"));
    User dave = m_engine->userEngine()->findUserByUserId(60);
    // updateUser takes a whole User: a copy with the status changed to Suspended and the
    // modification time one millisecond later.
    m_engine->userEngine()->updateUser(User(dave.userId(), dave.userName(), dave.passwordHash(), UserStatus::Suspended,
                                            dave.isAdmin(), dave.properties(), dave.createdUtcMillis(),
                                            dave.lastModifiedUtcMillis() + 1));
    // 64 hex digits parse as a session id but name no session, unlike a value that is not
    // hexadecimal.
    const QString unknown = QStringLiteral("KestroUserSessionId=") + QString(64, QLatin1Char('a'));

    struct Case
    {
        const char *name;
        QString cookieHeader;
        bool isAccepted;
    };
    // Each case gives the full Cookie header and whether the stream must open. A malformed first
    // session cookie refuses the stream even with a live one after it. An unknown but well-formed
    // one, or an unrelated cookie, lets the later live session through.
    const Case cases[] = {
        {"no cookie", QString(), false},
        {"an unknown session", unknown, false},
        {"a session that has ended", loggedOut, false},
        {"the session of a suspended user", suspendedSession, false},
        {"a value that is not hexadecimal first", QStringLiteral("KestroUserSessionId=zz; ") + bobSession, false},
        {"an unknown session, then a live one", unknown + QStringLiteral("; ") + bobSession, true},
        {"another cookie, then a live session", QStringLiteral("theme=dark; ") + bobSession, true},
    };
    // Started before the streams open, so every log line of the handshakes is captured.
    LogCapture logs;
    std::vector<std::pair<const Case *, EventStreamClient *>> streams;
    for (const Case &c : cases) {
        // All streams are opened before any is awaited, so the server handles their handshakes
        // side by side.
        streams.emplace_back(&c, openStream(c.cookieHeader));
    }
    for (const auto &[c, stream] : streams) {
        SCOPED_TRACE(c->name);
        if (c->isAccepted) {
            EXPECT_TRUE(stream->waitForOpen()) << stream->diagnostics().toStdString();
        } else {
            // Each refused stream is closed with the authentication failure code, not merely
            // dropped.
            EXPECT_EQ(stream->waitForClose(), kAuthenticationFailed) << stream->diagnostics().toStdString();
        }
    }
    // The accepted ones follow bob's rooms.
    postFromBob(m_welcomeRoomId, QStringLiteral("hello"));
    for (const auto &[c, stream] : streams) {
        if (c->isAccepted) {
            SCOPED_TRACE(c->name);
            // Both accepted streams act for bob, so each gets the create and room update of his
            // post.
            EXPECT_EQ(streamEventTypes(stream->waitForMessages(2)),
                      (QStringList{QStringLiteral("TextMessagesCreated"), QStringLiteral("RoomUpdated")}));
        }
    }
    // The malformed cookie is logged as critical, but the live session id is not.
    EXPECT_TRUE(logs.contains(QtCriticalMsg, QStringLiteral("Cannot parse userSessionIdHex:")));
    // The cookie is "KestroUserSessionId=" (20 characters) followed by the hex id, so mid(20) is
    // the session id itself. It must never appear in the log.
    EXPECT_FALSE(logs.contains(bobSession.mid(20)));
}

TEST_F(WebEventStreamTest, AStreamEndsWithItsSession)
{
    const QString bobSession = bobCookie();
    EventStreamClient *stream = openAcceptedStream(bobSession);
    EventStreamClient *other = openAcceptedStream(adminCookie());
    ASSERT_EQ(webSocketServer()->connectionCount(), 2);

    ASSERT_EQ(post(QStringLiteral("/api/v1/logout"), {}, bobSession).statusCode, 200);
    // Logging out ends the session, and the session's stream is closed from the server with the
    // authentication failure code.
    EXPECT_EQ(stream->waitForClose(), kAuthenticationFailed) << stream->diagnostics().toStdString();
    // The connection is released some time after its close frame, so the count is waited for, not
    // read once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return webSocketServer()->connectionCount() == 1; }, 30000));

    // Nothing more reaches it; the other stream goes on.
    postFromBob(m_adminBobRoomId, QStringLiteral("after logout"));
    EXPECT_EQ(other->waitForMessages(2).size(), 2) << other->diagnostics().toStdString();
    // Bob's stream got no frame at all, so bob's later post did not reach it.
    EXPECT_EQ(stream->messages(), QStringList());
}

// A stream's socket can end inside its close, so closing one stream must not
// make the others be passed over: every stream of an ended session, and every
// stream at a stop, gets its close frame.
TEST_F(WebEventStreamTest, EveryStreamOfAnEndedSessionOrOfAStopIsClosed)
{
    // Twelve streams per user make a close that ends a socket during the loop likely to show up if
    // the loop skipped the next stream.
    constexpr int kStreamsEach = 12;
    const QString bobSession = bobCookie();
    std::vector<EventStreamClient *> bobStreams;
    std::vector<EventStreamClient *> adminStreams;
    for (int i = 0; i < kStreamsEach; ++i) {
        bobStreams.push_back(openStream(bobSession));
        adminStreams.push_back(openStream(adminCookie()));
    }
    for (EventStreamClient *stream : bobStreams)
        ASSERT_TRUE(stream->waitForOpen()) << stream->diagnostics().toStdString();
    for (EventStreamClient *stream : adminStreams)
        ASSERT_TRUE(stream->waitForOpen()) << stream->diagnostics().toStdString();
    // Twelve streams each for bob and the administrator give 24.
    ASSERT_EQ(webSocketServer()->connectionCount(), 2 * kStreamsEach);

    ASSERT_EQ(post(QStringLiteral("/api/v1/logout"), {}, bobSession).statusCode, 200);
    // Read right after the logout reply with no wait: every one of bob's closes has already begun.
    EXPECT_EQ(openStreamsOf(m_bobId), 0);
    for (EventStreamClient *stream : bobStreams)
        EXPECT_EQ(stream->waitForClose(), kAuthenticationFailed) << stream->diagnostics().toStdString();
    // Bob's twelve are released, and the administrator's twelve remain.
    EXPECT_TRUE(QTest::qWaitFor([&] { return webSocketServer()->connectionCount() == kStreamsEach; }, 30000));

    webSocketServer()->closeAllStreams();
    // After closeAllStreams every close has begun at once, again with no wait.
    EXPECT_EQ(openStreamsOf(m_adminId), 0);
    // 1001 is the going-away code, used for a server that is stopping.
    for (EventStreamClient *stream : adminStreams)
        EXPECT_EQ(stream->waitForClose(), QStringLiteral("1001 Server is stopping"))
            << stream->diagnostics().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return webSocketServer()->connectionCount() == 0; }, 30000));
}

// One user logging in again and again keeps a bounded number of sessions:
// each login past the bound ends the session used least recently, with its
// stream and its stored snapshot, as a logout would; the newest ones work.
TEST_F(WebEventStreamTest, LoginsPastTheBoundEndTheOldestSessionWithItsStream)
{
    const int bound = UserSessionPool::kMaxWebUserSessionsPerUser;
    UserSessionPool *pool = m_server->userSessionPool();
    // The session id as bytes: the hex text after the cookie's '=' sign, decoded.
    const auto sessionOf = [](const QString &cookie) {
        return QByteArray::fromHex(cookie.section(QLatin1Char('='), 1).toLatin1());
    };
    const QString oldest = bobCookie();
    EventStreamClient *stream = openAcceptedStream(oldest);
    QStringList cookies{oldest};
    // bound + 3 logins in all, so the three earliest sessions pass the bound. With a bound of 5,
    // for example, eight logins leave cookies 3 to 7 live.
    while (cookies.size() < bound + 3)
        cookies.append(bobCookie());
    // The first login's stream ends as soon as its session is pushed out.
    EXPECT_EQ(stream->waitForClose(), kAuthenticationFailed) << stream->diagnostics().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return webSocketServer()->connectionCount() == 0; }, 30000));
    // The pool holds exactly the bound of web sessions for bob, no more.
    EXPECT_EQ(pool->webUserSessionCount(m_bobId), bound);

    for (int i = 0; i < cookies.size(); ++i) {
        SCOPED_TRACE(i);
        // Cookies 0 to 2 are the pushed-out sessions, and every later one stays in the pool.
        const bool isLive = i >= 3;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (pool->findUserSessionByUserSessionId(sessionOf(cookies.at(i))) != nullptr) == isLive; },
            30000));
    }
    // The ended session is refused by the HTTP API too, while the oldest live one and the newest
    // still work.
    EXPECT_EQ(get(QStringLiteral("/api/v1/status"), oldest).statusCode, 401);
    EXPECT_EQ(get(QStringLiteral("/api/v1/status"), cookies.at(3)).statusCode, 200);
    EXPECT_EQ(get(QStringLiteral("/api/v1/status"), cookies.last()).statusCode, 200);
    EXPECT_TRUE(openStream(cookies.last())->waitForOpen());

    // The ended sessions left no snapshot behind to come back after a restart.
    int bobSnapshots = 0;
    // The snapshots are taken from storage. Every one must belong to a live session, and bob has
    // exactly one per live session.
    for (const UserSessionSnapshot &snapshot : m_engine->userSessionSnapshotEngine()->takeAllUserSessionSnapshots()) {
        bobSnapshots += snapshot.userId() == m_bobId ? 1 : 0;
        EXPECT_NE(pool->findUserSessionByUserSessionId(snapshot.userSessionId()), nullptr);
    }
    EXPECT_EQ(bobSnapshots, bound);
}

TEST_F(WebEventStreamTest, EventsOfLostWritesNeverLeaveAndCloseTheStream)
{
    EventStreamClient *stream = openAcceptedStream(bobCookie());
    // The post's events wait for the commit of this turn; the writes are
    // reported lost before it.
    postFromBob(m_welcomeRoomId, QStringLiteral("lost"));
    // The post's writes are not yet committed, so its events are still held back.
    ASSERT_TRUE(m_engine->hasUncommittedWrites());
    // Reporting the writes lost drops the held events and closes the stream with 1011, the
    // internal-error code, instead of sending them.
    m_server->commitGate()->onWritesLost();
    EXPECT_EQ(stream->waitForClose(), QStringLiteral("1011 Events were lost")) << stream->diagnostics().toStdString();
    // Not one of the held events reached the client before the close.
    EXPECT_EQ(stream->messages(), QStringList());
}

TEST_F(WebEventStreamTest, RefusedAndClosedStreamsAreReleased)
{
    // Closed by the client.
    const QString bobSession = bobCookie();
    std::vector<EventStreamClient *> streams;
    for (int i = 0; i < 5; ++i) {
        streams.push_back(openAcceptedStream(bobSession));
    }
    // Five accepted streams give five connections and five socket objects under the server.
    ASSERT_EQ(webSocketServer()->connectionCount(), 5);
    ASSERT_EQ(liveWebSockets(), 5);
    for (EventStreamClient *stream : streams) {
        // The client starts each close. The server must drop the connection and delete its socket.
        stream->requestClose();
    }
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return webSocketServer()->connectionCount() == 0 && liveWebSockets() == 0; }, 30000))
        << webSocketServer()->connectionCount() << " " << liveWebSockets();

    // Refused at the handshake, a thousand times: the process does not grow
    // by what a kept socket of each would cost.
    const auto refuse = [this](int count) {
        QProcess client;
        // The Python client opens `count` streams that the server refuses at the handshake, and
        // prints "REFUSED " with the count when all were refused.
        client.start(QStringLiteral(KESTRO_PYTHON3_TOOL),
                     {QStringLiteral(KESTRO_EVENT_STREAM_CLIENT), QStringLiteral("--refused"), eventsUrl(),
                      QString::number(count)});
        // Up to four minutes for the client process to finish all its attempts.
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 240000));
        EXPECT_EQ(client.readAllStandardOutput().trimmed(), QByteArray("REFUSED ") + QByteArray::number(count))
            << client.readAllStandardError().toStdString();
        // Every refused socket object is deleted as well.
        EXPECT_TRUE(QTest::qWaitFor([&] { return liveWebSockets() == 0; }, 30000)) << liveWebSockets();
    };
    // A first run of 50 lets one-time allocations happen before the baseline is read.
    refuse(50);
    const qint64 before = residentBytes();
    refuse(1000);
    const qint64 growth = residentBytes() - before;
    // The growth is recorded in the test's XML output even when the bound below is not checked.
    RecordProperty("residentGrowthBytes", QString::number(growth).toStdString());
#ifndef KESTRO_WEB_EVENT_STREAM_TEST_ASAN
    // 16 MiB for 1000 refusals: the process must not grow by a kept socket for each refused
    // stream.
    EXPECT_LT(growth, 16 * 1024 * 1024);
#endif
    EXPECT_EQ(webSocketServer()->connectionCount(), 0);
}

} // namespace
