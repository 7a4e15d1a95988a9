// The read and write routes of the web API over HTTPS with curl, against the
// built-in data.

#include "built_in_data_web_fixture.h"

#include "log_capture.h"
#include "qstring_printer.h"

#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/text_message/text_message_read_timestamps.h"

namespace {

using web_test::CurlReply;

// Adds helpers that turn JSON replies into plain Qt containers and read the stored last message
// straight from the engine, so each test can check both the HTTP answer and what the server
// actually kept.
class WebApiReadWriteTest : public web_test::BuiltInDataWebFixture
{
protected:
    // The rooms of the reply by id: {displayName, unreadMessageCount}.
    static QMap<qint64, QPair<QString, int>> roomsById(const CurlReply &reply)
    {
        // Keyed by roomId, so the comparison ignores the order in which the reply lists rooms; a
        // repeated roomId would keep only its last entry, and a reply without "rooms" yields an
        // empty map.
        QMap<qint64, QPair<QString, int>> rooms;
        for (const QJsonValue &room : reply.json().value(QStringLiteral("rooms")).toArray()) {
            const QJsonObject json = room.toObject();
            // A missing roomId reads as 0, and a missing unreadMessageCount also reads as 0.
            rooms.insert(json.value(QStringLiteral("roomId")).toInteger(),
                         {json.value(QStringLiteral("displayName")).toString(),
                          json.value(QStringLiteral("unreadMessageCount")).toInt()});
        }
        return rooms;
    }

    // Unlike roomsById, this keeps the reply's order, so comparisons against it also check how the
    // users are ordered.
    static QList<qint64> userIds(const CurlReply &reply)
    {
        QList<qint64> ids;
        for (const QJsonValue &user : reply.json().value(QStringLiteral("users")).toArray()) {
            ids.append(user.toObject().value(QStringLiteral("userId")).toInteger());
        }
        return ids;
    }

    // Goes through the engine rather than HTTP, so a test sees what a request really stored, not
    // what the server says it stored.
    TextMessage lastMessageIn(qint64 roomId) { return m_engine->textMessageEngine()->lastTextMessageInRoom(roomId); }
};

TEST_F(WebApiReadWriteTest, ServerHealthHasExactlyItsFourteenMembers)
{
    const CurlReply reply = get(QStringLiteral("/api/v1/server-health"), adminCookie());
    ASSERT_EQ(reply.statusCode, 200) << reply.body.toStdString();
    const QJsonObject json = reply.json();
    QStringList keys = json.keys();
    // The status member is dropped before comparing. QJsonObject::keys() returns keys in sorted
    // order, which is why the expected list below is alphabetical; if the member were absent,
    // removeOne would simply do nothing.
    keys.removeOne(QStringLiteral("httpStatusCode"));
    EXPECT_EQ(keys, (QStringList{QStringLiteral("cpuUsageByCurrentProcess"), QStringLiteral("cpuUsageByMainThread"),
                                 QStringLiteral("diskSpaceUsedByAttachments"), QStringLiteral("diskSpaceUsedByDatabase"),
                                 QStringLiteral("freeRam"), QStringLiteral("maxProtocolVersion"),
                                 QStringLiteral("minProtocolVersion"), QStringLiteral("ramUsedByCurrentProcess"),
                                 QStringLiteral("serverVersion"), QStringLiteral("timestamp"),
                                 QStringLiteral("totalCpuUsage"), QStringLiteral("totalDiskSpace"),
                                 QStringLiteral("totalRam"), QStringLiteral("uptime")}));
    // Both bounds are 21, so the server speaks exactly one protocol version.
    EXPECT_EQ(json.value(QStringLiteral("minProtocolVersion")).toInt(), 21);
    EXPECT_EQ(json.value(QStringLiteral("maxProtocolVersion")).toInt(), 21);
    // The check runs both ways: serverVersion must be a string, and every other listed member must
    // not be one.
    for (const QString &key : keys) {
        EXPECT_EQ(json.value(key).isString(), key == QStringLiteral("serverVersion")) << key.toStdString();
    }

    // Only administrators may ask.
    const CurlReply refused = get(QStringLiteral("/api/v1/server-health"), bobCookie());
    // A non-administrator is refused with 500 and an errorText from handler creation, not with a
    // 401 or 403.
    EXPECT_EQ(refused.statusCode, 500);
    EXPECT_EQ(refused.json().value(QStringLiteral("errorText")).toString(),
              QStringLiteral("Cannot create RequestHandler for ServerHealthRequest"));
}

TEST_F(WebApiReadWriteTest, RoomsAndUsersAreThoseOfTheRequestersChart)
{
    // Carol is in no room: only the administrator sees her.
    const User carol = createUser(50, QStringLiteral("carol"), QStringLiteral("carol-pw"));
    const QString adminSession = adminCookie();
    const QString bobSession = bobCookie();

    // The administrator's listing has three rooms, each with one unread built-in message, while
    // bob's listing below has two rooms with nothing unread.
    const CurlReply adminRooms = get(QStringLiteral("/api/v1/rooms"), adminSession);
    ASSERT_EQ(adminRooms.statusCode, 200) << adminRooms.body.toStdString();
    // Each private room is named after the other member; each built-in
    // message is unread by the administrator, who sent none of them.
    EXPECT_EQ(roomsById(adminRooms), (QMap<qint64, QPair<QString, int>>{
                                         {m_adminBobRoomId, {QStringLiteral("Bob (Test User)"), 1}},
                                         {m_adminAliceRoomId, {QStringLiteral("Alice (Test User)"), 1}},
                                         {m_welcomeRoomId, {QStringLiteral("Welcome!"), 1}}}))
        << adminRooms.body.toStdString();

    const CurlReply bobRooms = get(QStringLiteral("/api/v1/rooms"), bobSession);
    EXPECT_EQ(roomsById(bobRooms), (QMap<qint64, QPair<QString, int>>{{m_adminBobRoomId, {QStringLiteral("Admin"), 0}},
                                                                      {m_welcomeRoomId, {QStringLiteral("Welcome!"), 0}}}))
        << bobRooms.body.toStdString();
    // This reads the raw array, not the id-sorted map, so it checks whichever room the server
    // lists first for bob.
    const QJsonObject firstRoom = bobRooms.json().value(QStringLiteral("rooms")).toArray().at(0).toObject();
    EXPECT_EQ(firstRoom.value(QStringLiteral("roomType")).toString(), QStringLiteral("Private"));

    // A message from alice in "Welcome!" is unread for bob.
    m_engine->textMessageEngine()->createNewTextMessage(m_aliceId, m_welcomeRoomId, 0, TextMessageType::Regular,
                                                        TextMarkupType::TextPlain, QStringLiteral("hi"),
                                                        TextMessageProperties());
    // The message is created through the engine, not over HTTP, and the listing still picks it up:
    // bob's unread count for "Welcome!" goes from 0 to 1.
    EXPECT_EQ(roomsById(get(QStringLiteral("/api/v1/rooms"), bobSession)).value(m_welcomeRoomId).second, 1);

    // This is a QList comparison, so the administrator must get all four users in exactly this
    // order, carol last.
    EXPECT_EQ(userIds(get(QStringLiteral("/api/v1/users"), adminSession)),
              (QList<qint64>{m_adminId, m_bobId, m_aliceId, carol.userId()}));
    const CurlReply bobUsers = get(QStringLiteral("/api/v1/users"), bobSession);
    // Carol shares no room with bob, so she is absent from his list while the other three keep
    // their order.
    EXPECT_EQ(userIds(bobUsers), (QList<qint64>{m_adminId, m_bobId, m_aliceId}));
    // Index 1 is bob's own entry, following the order checked on the line above.
    const QJsonObject bobJson = bobUsers.json().value(QStringLiteral("users")).toArray().at(1).toObject();
    EXPECT_EQ(bobJson.value(QStringLiteral("userName")).toString(), QStringLiteral("bob"));
    // A user entry must not expose the stored password hash.
    EXPECT_FALSE(bobJson.contains(QStringLiteral("passwordHash")));
}

TEST_F(WebApiReadWriteTest, MessageAndCommentQueries)
{
    TextMessageEngine *messages = m_engine->textMessageEngine();
    // Thirty new messages plus the one built-in message in "Welcome!" make the 31 top-level
    // messages that are asserted below.
    for (int i = 0; i < 30; ++i) {
        messages->createNewTextMessage(m_bobId, m_welcomeRoomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
                                       QStringLiteral("message %1").arg(i), TextMessageProperties());
    }
    const QList<qint64> all = topLevelIds(m_welcomeRoomId);
    ASSERT_EQ(all.size(), 31);
    // The sixth-oldest top-level message, index 5, gets the three comments. Comments are not
    // top-level, so the list all still holds 31 ids.
    const qint64 parentId = all.at(5);
    QList<qint64> comments;
    for (int i = 0; i < 3; ++i) {
        comments.append(messages->createNewTextMessage(m_aliceId, m_welcomeRoomId, parentId, TextMessageType::Regular,
                                                       TextMarkupType::TextPlain, QStringLiteral("comment %1").arg(i),
                                                       TextMessageProperties()));
    }
    // Index 15 is the cursor for the cursor cases. The cursor message itself is never listed:
    // forward gives indexes 16 to 30, backward gives 0 to 14.
    const qint64 middle = all.at(15);
    const QString cookie = bobCookie();

    struct Case
    {
        const char *name;
        QString route; // "messages" or "comments"
        QString query;
        QList<qint64> expected;
    };
    // Pages are always listed oldest first. With 31 messages, "backward&limit=20" is indexes 11 to
    // 30, and a cursor at 15 going back with limit 2 is indexes 13 and 14. Only lower-case
    // "backward" and "back" reverse the direction. A limit that is not a number, or that is 2^32,
    // lists nothing, while a cursor that is not a number lists as if none were given.
    const Case cases[] = {
        {"no parameters: oldest first, top-level only", "messages", "", all},
        {"backward with a limit: the newest", "messages", "direction=backward&limit=20", all.mid(11)},
        {"back is backward too", "messages", "direction=back&limit=20", all.mid(11)},
        {"Backward is not: forward", "messages", "direction=Backward&limit=20", all.mid(0, 20)},
        {"a cursor going forward", "messages", QStringLiteral("cursor=%1").arg(middle), all.mid(16)},
        {"a cursor going backward", "messages", QStringLiteral("cursor=%1&direction=backward").arg(middle),
         all.mid(0, 15)},
        {"a cursor with a limit going backward", "messages",
         QStringLiteral("cursor=%1&direction=back&limit=2").arg(middle), all.mid(13, 2)},
        {"limit -1: everything", "messages", "limit=-1", all},
        {"a limit that is not a number: 0", "messages", "limit=many", {}},
        {"a limit beyond 32 bits: 0", "messages", "limit=4294967296", {}},
        {"a cursor that is not a number: 0", "messages", "cursor=x", all},
        {"a parent above 0: no top-level message", "messages", QStringLiteral("parent=%1").arg(parentId), {}},
        {"the comments", "comments", "", comments},
        {"the first comment", "comments", "limit=1", comments.mid(0, 1)},
        {"the last comment", "comments", "direction=back&limit=1", comments.mid(2)},
        {"comments ignore parent", "comments", "parent=0", comments},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The comments route takes the parent from its path, and the messages route takes the room
        // from its path.
        const bool isComments = c.route == QStringLiteral("comments");
        const QString path = isComments ? QStringLiteral("/api/v1/messages/%1/comments").arg(parentId)
                                        : QStringLiteral("/api/v1/rooms/%1/messages").arg(m_welcomeRoomId);
        // A "?" is added only when the case has a query, so the no-parameter cases send a bare
        // path.
        const CurlReply reply = get(path + (c.query.isEmpty() ? QString() : QStringLiteral("?") + c.query), cookie);
        ASSERT_EQ(reply.statusCode, 200) << reply.body.toStdString();
        const QJsonObject json = reply.json();
        EXPECT_EQ(messageIds(json.value(QStringLiteral("messages")).toArray()), c.expected);
        if (isComments) {
            EXPECT_EQ(json.value(QStringLiteral("parentMessageId")).toInteger(), parentId);
        }
        // For an empty message listing, roomId is not checked.
        if (isComments || !c.expected.isEmpty()) {
            EXPECT_EQ(json.value(QStringLiteral("roomId")).toInteger(), m_welcomeRoomId);
        }
    }

    // The parent shows how many comments it has; the others show 0.
    const QJsonArray page = get(QStringLiteral("/api/v1/rooms/%1/messages?limit=7").arg(m_welcomeRoomId), cookie)
                                .json()
                                .value(QStringLiteral("messages"))
                                .toArray();
    // The seven oldest messages include index 5, the parent, whose commentCount is 3; index 4 has
    // no comments.
    ASSERT_EQ(page.size(), 7);
    EXPECT_EQ(page.at(5).toObject().value(QStringLiteral("commentCount")).toInt(), 3);
    EXPECT_EQ(page.at(4).toObject().value(QStringLiteral("commentCount")).toInt(), 0);

    // A path id beyond 64 bits answers 400 without a text, on every route with an id.
    const QString huge = QStringLiteral("99999999999999999999");
    // Twenty nines exceed the largest qint64, which has 19 digits, so each of the five routes must
    // reject the id before doing anything else.
    for (const CurlReply &reply : {get(QStringLiteral("/api/v1/rooms/%1/messages").arg(huge), cookie),
                                   get(QStringLiteral("/api/v1/messages/%1/comments").arg(huge), cookie),
                                   post(QStringLiteral("/api/v1/rooms/%1/messages").arg(huge), content("x"), cookie),
                                   post(QStringLiteral("/api/v1/messages/%1/read").arg(huge), {}, cookie),
                                   deleteRequest(QStringLiteral("/api/v1/messages/%1").arg(huge), cookie)}) {
        EXPECT_EQ(reply.statusCode, 400);
        // A rejected id gets a bare status object with no errorText, unlike the permission
        // refusals, which carry one.
        EXPECT_EQ(reply.json(), (QJsonObject{{QStringLiteral("httpStatusCode"), 400}})) << reply.body.toStdString();
    }
}

// A page lists at most 200 messages and about 8 MiB of texts whatever
// "limit" says; "nextCursor" is there exactly when the listing goes on, and
// following it lists every message once.
TEST_F(WebApiReadWriteTest, PagesAreBoundedAndNameTheCursorOfTheNextOne)
{
    TextMessageEngine *messages = m_engine->textMessageEngine();
    // 205 new messages plus the built-in one make 206, just past the page cap of 200, so a second
    // page holds the last 6.
    for (int i = 0; i < 205; ++i) {
        messages->createNewTextMessage(m_bobId, m_welcomeRoomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
                                       QStringLiteral("message %1").arg(i), TextMessageProperties());
    }
    const QList<qint64> all = topLevelIds(m_welcomeRoomId);
    ASSERT_EQ(all.size(), 206);
    // Index 3 gets the comments, which keeps them out of the top-level counts.
    const qint64 parentId = all.at(3);
    QList<qint64> comments;
    for (int i = 0; i < 3; ++i) {
        comments.append(messages->createNewTextMessage(m_aliceId, m_welcomeRoomId, parentId, TextMessageType::Regular,
                                                       TextMarkupType::TextPlain, QStringLiteral("comment %1").arg(i),
                                                       TextMessageProperties()));
    }
    // Four texts of 3.9 MiB after a short one: two fit one page.
    QList<qint64> large = topLevelIds(m_adminBobRoomId);
    // Each text is 3900 * 1024 characters, about 3.8 MiB. Two of them come to about 7.6 MiB and
    // fit the 8 MiB bound, while a third would make about 11.4 MiB, so a page stops after two.
    for (int i = 0; i < 4; ++i) {
        large.append(messages->createNewTextMessage(
            m_bobId, m_adminBobRoomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
            QString(3900 * 1024, QLatin1Char('a' + i)), TextMessageProperties()));
    }
    // One built-in message already sits in the admin–bob room, and it comes before the four large
    // ones.
    ASSERT_EQ(large.size(), 5);
    const QString cookie = bobCookie();
    const QString welcome = QStringLiteral("/api/v1/rooms/%1/messages").arg(m_welcomeRoomId);
    const QString commentsPath = QStringLiteral("/api/v1/messages/%1/comments").arg(parentId);
    const QString largePath = QStringLiteral("/api/v1/rooms/%1/messages").arg(m_adminBobRoomId);

    // This sentinel means the reply must have no nextCursor member at all.
    constexpr qint64 kNone = -1;
    struct Case
    {
        const char *name;
        QString path;
        QList<qint64> expected;
        qint64 nextCursor;
    };
    // nextCursor is the last id listed in the page's direction: all.at(199) going forward, and
    // all.at(6), the oldest listed, going backward. It appears only if more messages remain, not
    // merely because the page is full: limit 5 from the start has one, but limit 5 after index 200
    // takes exactly the last five and has none.
    const Case cases[] = {
        {"no limit: the first 200", welcome, all.mid(0, 200), all.at(199)},
        {"a limit above 200: 200", welcome + QStringLiteral("?limit=100000"), all.mid(0, 200), all.at(199)},
        {"the rest after the cursor", welcome + QStringLiteral("?cursor=%1").arg(all.at(199)), all.mid(200), kNone},
        {"backward: the newest 200", welcome + QStringLiteral("?direction=backward"), all.mid(6), all.at(6)},
        {"backward from the cursor: the rest", welcome + QStringLiteral("?direction=back&cursor=%1").arg(all.at(6)),
         all.mid(0, 6), kNone},
        {"a limit that the room fills", welcome + QStringLiteral("?limit=5"), all.mid(0, 5), all.at(4)},
        {"a limit that ends with the room", welcome + QStringLiteral("?limit=5&cursor=%1").arg(all.at(200)),
         all.mid(201), kNone},
        {"a limit of 0 lists nothing", welcome + QStringLiteral("?limit=0"), {}, kNone},
        {"comments, cut by the limit", commentsPath + QStringLiteral("?limit=2"), comments.mid(0, 2), comments.at(1)},
        {"comments, all", commentsPath + QStringLiteral("?limit=3"), comments, kNone},
        {"comments, backward", commentsPath + QStringLiteral("?direction=back&limit=1"), comments.mid(2),
         comments.at(2)},
        {"large texts: two fit", largePath, large.mid(0, 3), large.at(2)},
        {"large texts: the last two", largePath + QStringLiteral("?cursor=%1").arg(large.at(2)), large.mid(3), kNone},
        {"large texts backward: the newest two", largePath + QStringLiteral("?direction=backward"), large.mid(3),
         large.at(3)},
        {"large texts backward: the rest", largePath + QStringLiteral("?direction=backward&cursor=%1").arg(large.at(3)),
         large.mid(0, 3), kNone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CurlReply reply = get(c.path, cookie);
        // The body is cut short because a page of large texts can run to megabytes.
        ASSERT_EQ(reply.statusCode, 200) << reply.body.left(2000).toStdString();
        const QJsonObject json = reply.json();
        EXPECT_EQ(messageIds(json.value(QStringLiteral("messages")).toArray()), c.expected);
        // The presence of nextCursor is checked in both directions, so an extra cursor fails just
        // as a missing one does.
        EXPECT_EQ(json.contains(QStringLiteral("nextCursor")), c.nextCursor != kNone);
        if (c.nextCursor != kNone) {
            EXPECT_EQ(json.value(QStringLiteral("nextCursor")).toInteger(), c.nextCursor);
        }
    }
}

TEST_F(WebApiReadWriteTest, PostingCommentingReadingAndDeleting)
{
    const QString bobSession = bobCookie();
    const QString aliceSession = aliceCookie();
    const QString messagesPath = QStringLiteral("/api/v1/rooms/%1/messages").arg(m_welcomeRoomId);

    // The markup is stored verbatim as plain text, as the checks on the stored message below show.
    const CurlReply posted = post(messagesPath, content(QStringLiteral("Hello <b>there</b>")), bobSession);
    EXPECT_EQ(posted.statusCode, 200);
    // A successful post answers only with the status; the new message is found through the engine
    // instead.
    EXPECT_EQ(posted.json(), (QJsonObject{{QStringLiteral("httpStatusCode"), 200}})) << posted.body.toStdString();
    const TextMessage message = lastMessageIn(m_welcomeRoomId);
    EXPECT_EQ(message.text(), QStringLiteral("Hello <b>there</b>"));
    EXPECT_EQ(message.userId(), m_bobId);
    EXPECT_EQ(message.parentTextMessageId(), 0);
    EXPECT_EQ(message.textMessageType(), TextMessageType::Regular);
    EXPECT_EQ(message.textMarkupType(), TextMarkupType::TextPlain);

    // The text under another key, or not a string: an empty text.
    for (const QByteArray &body : {QByteArray(R"({"text": "elsewhere"})"), QByteArray(R"({"content": 5})"),
                                   QByteArray(R"(["content"])")}) {
        SCOPED_TRACE(body.toStdString());
        // Taking the newest id before each post lets the check below prove that a new message was
        // really created.
        const qint64 before = lastMessageIn(m_welcomeRoomId).textMessageId();
        EXPECT_EQ(post(messagesPath, body, bobSession).statusCode, 200);
        const TextMessage empty = lastMessageIn(m_welcomeRoomId);
        EXPECT_GT(empty.textMessageId(), before);
        // A JSON body without a string "content" still creates a message, only an empty one.
        EXPECT_EQ(empty.text(), QString());
    }

    // A body that is not JSON creates nothing.
    const qint64 lastId = lastMessageIn(m_welcomeRoomId).textMessageId();
    for (const QByteArray &body : {QByteArray("content=hello"), QByteArray()}) {
        const CurlReply refused = post(messagesPath, body, bobSession);
        EXPECT_EQ(refused.statusCode, 400);
        EXPECT_EQ(refused.json(), (QJsonObject{{QStringLiteral("httpStatusCode"), 400}})) << refused.body.toStdString();
    }
    EXPECT_EQ(lastMessageIn(m_welcomeRoomId).textMessageId(), lastId);

    // A comment lands in its parent's room.
    const CurlReply commented =
        post(QStringLiteral("/api/v1/messages/%1/comments").arg(message.textMessageId()), content("agreed"), aliceSession);
    EXPECT_EQ(commented.json(), (QJsonObject{{QStringLiteral("httpStatusCode"), 200}})) << commented.body.toStdString();
    // The comment is looked up in the room of its parent, since the path named only the parent
    // message.
    const TextMessage comment = lastMessageIn(m_welcomeRoomId);
    EXPECT_EQ(comment.parentTextMessageId(), message.textMessageId());
    EXPECT_EQ(comment.userId(), m_aliceId);
    EXPECT_EQ(comment.text(), QStringLiteral("agreed"));
    EXPECT_EQ(comment.textMarkupType(), TextMarkupType::TextPlain);

    // Reading stamps the reader.
    EXPECT_FALSE(m_engine->textMessageEngine()
                     ->findTextMessageByTextMessageId(message.textMessageId())
                     .properties()
                     .textMessageReadTimestamps()
                     .contains(m_aliceId));
    // The body is not JSON, yet the read route accepts it, so that route does not use the body.
    const CurlReply read =
        post(QStringLiteral("/api/v1/messages/%1/read").arg(message.textMessageId()), "ignored", aliceSession);
    EXPECT_EQ(read.json(), (QJsonObject{{QStringLiteral("httpStatusCode"), 200}})) << read.body.toStdString();
    EXPECT_TRUE(m_engine->textMessageEngine()
                    ->findTextMessageByTextMessageId(message.textMessageId())
                    .properties()
                    .textMessageReadTimestamps()
                    .contains(m_aliceId));

    // Alice may not delete bob's message; bob may.
    LogCapture logs;
    // Alice's refused delete is reported like the server-health refusal, as 500 with a
    // handler-creation errorText.
    const CurlReply refusedDelete = deleteRequest(QStringLiteral("/api/v1/messages/%1").arg(message.textMessageId()),
                                                  aliceSession);
    EXPECT_EQ(refusedDelete.statusCode, 500);
    EXPECT_EQ(refusedDelete.json(),
              (QJsonObject{{QStringLiteral("httpStatusCode"), 500},
                           {QStringLiteral("errorText"), QStringLiteral("Cannot create RequestHandler for DeleteTextMessageRequest")}}))
        << refusedDelete.body.toStdString();
    // A client's mistake, not a fault of the server: a warning, never critical.
    EXPECT_TRUE(logs.contains(QtWarningMsg, QStringLiteral("Permission denied for")));
    // The refusal must be logged as a warning and never at critical level.
    EXPECT_FALSE(logs.contains(QtCriticalMsg, QStringLiteral("Permission denied for")));
    // The message must survive the refused delete.
    EXPECT_FALSE(m_engine->textMessageEngine()->findTextMessageByTextMessageId(message.textMessageId()).isNull());

    const CurlReply deleted = deleteRequest(QStringLiteral("/api/v1/messages/%1").arg(message.textMessageId()), bobSession);
    EXPECT_EQ(deleted.json(), (QJsonObject{{QStringLiteral("httpStatusCode"), 200}})) << deleted.body.toStdString();
    EXPECT_TRUE(m_engine->textMessageEngine()->findTextMessageByTextMessageId(message.textMessageId()).isNull());
    // Deleting the parent message also removes alice's comment on it.
    EXPECT_TRUE(m_engine->textMessageEngine()->findTextMessageByTextMessageId(comment.textMessageId()).isNull());
}

} // namespace
