// Large web API replies (pages of big texts, long lists) are written on the
// thread pool: their bytes stay those of a reply written in place, a
// keep-alive connection still gets its answers in the order asked, and a
// client that leaves or a front that goes while a reply is on the pool
// leaves nothing behind.

#include "built_in_data_web_fixture.h"

#include "qstring_printer.h"

#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "http_request_processor/impl/json_reply_task.h"
#include "network_message_processor/pooled_answer_budget.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_message_properties.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtNetwork/QSslSocket>
#include <QtTest/QTest>

namespace {

using http_request_processor_impl::JsonReplyTask;
using web_test::CurlReply;

// One answer read off a raw connection.
struct RawReply
{
    int statusCode = 0;
    QByteArray head;
    QByteArray body;

    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

class WebApiPooledReplyTest : public web_test::BuiltInDataWebFixture
{
protected:
    // A public room of bob's alone with count texts.
    qint64 createBobsRoom(const QString &text, int count, const QString &name = QStringLiteral("big texts"))
    {
        RoomEngine *rooms = m_engine->roomEngine();
        const qint64 roomId = rooms->nextRoomId();
        rooms->createRoom(Room(roomId, RoomType::Public, name, RoomProperties(), 1000, 2000),
                          {UserToRoomRelation(m_bobId, roomId, UserToRoomRelationProperties())});
        for (int i = 0; i < count; ++i) {
            m_engine->textMessageEngine()->createNewTextMessage(
                m_bobId, roomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain, text, TextMessageProperties());
        }
        return roomId;
    }

    static QByteArray getHead(const QString &path, const QString &cookie)
    {
        return "GET " + path.toUtf8() + " HTTP/1.1\r\nHost: x\r\nConnection: keep-alive\r\nCookie: " + cookie.toUtf8()
            + "\r\n\r\n";
    }

    // The next count answers of the connection, in the order they came.
    static QList<RawReply> readReplies(QSslSocket *socket, int count)
    {
        QList<RawReply> replies;
        QByteArray received;
        (void)QTest::qWaitFor(
            [&] {
                received += socket->readAll();
                while (replies.size() < count) {
                    const qsizetype headEnd = received.indexOf("\r\n\r\n");
                    if (headEnd < 0) {
                        return false;
                    }
                    const QByteArray head = received.left(headEnd + 2);
                    const QRegularExpressionMatch length =
                        QRegularExpression(QStringLiteral("\r\nContent-Length: (\\d+)\r\n"))
                            .match(QString::fromLatin1(head));
                    const qint64 size = length.hasMatch() ? length.captured(1).toLongLong() : 0;
                    if (received.size() < headEnd + 4 + size) {
                        return false;
                    }
                    replies.append({head.mid(9, 3).toInt(), head, received.mid(headEnd + 4, size)});
                    received.remove(0, headEnd + 4 + size);
                }
                return true;
            },
            60000);
        EXPECT_EQ(replies.size(), count);
        return replies;
    }

    // Waits until some reply is being written on the pool.
    static bool waitForPooledReply()
    {
        return QTest::qWaitFor([] { return JsonReplyTask::unfinishedCount() > 0; }, 30000);
    }

    // Nothing on the pool any more, and its budget all given back.
    static bool waitUntilPoolIsIdle()
    {
        return QTest::qWaitFor(
            [] { return JsonReplyTask::unfinishedCount() == 0 && PooledAnswerBudget::takenBytes() == 0; }, 30000);
    }

    // The header lines of a head but for its status line and Content-Length.
    static QList<QByteArray> headersBesideLength(const QByteArray &head)
    {
        QList<QByteArray> lines = head.split('\n');
        lines.removeFirst();
        lines.removeIf([](const QByteArray &line) { return line.startsWith("Content-Length:") || line.isEmpty(); });
        return lines;
    }
};

// A page written on the pool is the indented JSON of its members, as a page
// written in place is, with the same headers; the texts come back whole.
TEST_F(WebApiPooledReplyTest, LargePagesAndListsKeepTheBytesAndHeadersOfRepliesWrittenInPlace)
{
    const QString cookie = bobCookie();
    const struct
    {
        const char *name;
        QString text;
    } cases[] = {
        {"U+0001, escaped six-fold", QString(1000000, QChar(char16_t(1)))},
        {"quotes and backslashes", QStringLiteral("\"\\").repeated(600000)},
        {"plain", QString(2000000, QLatin1Char('p'))},
        {"non-ASCII and a surrogate pair", QStringLiteral("\u00e9\u20ac\U0001F600").repeated(300000)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 roomId = createBobsRoom(c.text, 2);
        QSslSocket *socket = connectTlsClient();
        // A large page and, for the headers, a small one of the same route.
        socket->write(getHead(QStringLiteral("/api/v1/rooms/%1/messages").arg(roomId), cookie)
                      + getHead(QStringLiteral("/api/v1/rooms/%1/messages?limit=1").arg(m_adminBobRoomId), cookie));
        const QList<RawReply> replies = readReplies(socket, 2);
        ASSERT_EQ(replies.size(), 2);
        const RawReply &page = replies.at(0);
        ASSERT_EQ(page.statusCode, 200) << page.body.left(500).toStdString();
        EXPECT_EQ(page.body, QJsonDocument(page.json()).toJson(QJsonDocument::Indented));
        const QJsonArray messages = page.json().value(QStringLiteral("messages")).toArray();
        ASSERT_FALSE(messages.isEmpty());
        for (const QJsonValue &message : messages) {
            EXPECT_EQ(message.toObject().value(QStringLiteral("text")).toString(), c.text);
        }
        EXPECT_EQ(headersBesideLength(page.head), headersBesideLength(replies.at(1).head));
    }

    // Rooms of long names: a list page of more than the pool's threshold.
    const QString name(4096, QChar(char16_t(1)));
    for (int i = 0; i < 20; ++i) {
        createBobsRoom(QString(), 0, name);
    }
    ASSERT_TRUE(waitUntilPassEnds(m_engine.get()));
    QSslSocket *socket = connectTlsClient();
    socket->write(getHead(QStringLiteral("/api/v1/rooms"), cookie));
    const QList<RawReply> rooms = readReplies(socket, 1);
    ASSERT_EQ(rooms.size(), 1);
    ASSERT_EQ(rooms.at(0).statusCode, 200);
    EXPECT_GT(rooms.at(0).body.size(), PooledAnswerBudget::kMinPooledBytes);
    EXPECT_EQ(rooms.at(0).body, QJsonDocument(rooms.at(0).json()).toJson(QJsonDocument::Indented));
    const CurlReply curled = get(QStringLiteral("/api/v1/rooms"), cookie);
    EXPECT_EQ(curled.body, rooms.at(0).body);
}

// Requests sent behind a page that goes to the pool, without waiting for it,
// are answered after it, in the order sent, small ones included.
TEST_F(WebApiPooledReplyTest, PipelinedRequestsBehindALargePageAreAnsweredInOrder)
{
    const QString cookie = bobCookie();
    const qint64 bigRoomId = createBobsRoom(QString(1000000, QChar(char16_t(1))), 3);
    const QString bigPage = QStringLiteral("/api/v1/rooms/%1/messages").arg(bigRoomId);
    const QStringList paths{bigPage, QStringLiteral("/api/v1/status"),
                            QStringLiteral("/api/v1/rooms/%1/messages?limit=1").arg(m_adminBobRoomId),
                            bigPage + QStringLiteral("?cursor=1"), QStringLiteral("/api/v1/users")};
    QSslSocket *socket = connectTlsClient();
    QByteArray heads;
    for (const QString &path : paths) {
        heads += getHead(path, cookie);
    }
    socket->write(heads);
    const QList<RawReply> replies = readReplies(socket, int(paths.size()));
    ASSERT_EQ(replies.size(), paths.size());
    for (const RawReply &reply : replies) {
        EXPECT_EQ(reply.statusCode, 200) << reply.body.left(500).toStdString();
    }
    EXPECT_EQ(replies.at(0).json().value(QStringLiteral("roomId")).toInteger(), bigRoomId);
    EXPECT_GT(replies.at(0).body.size(), 6000000);
    EXPECT_FALSE(replies.at(1).json().contains(QStringLiteral("messages")));
    EXPECT_EQ(replies.at(2).json().value(QStringLiteral("roomId")).toInteger(), m_adminBobRoomId);
    EXPECT_EQ(replies.at(3).json().value(QStringLiteral("roomId")).toInteger(), bigRoomId);
    EXPECT_TRUE(replies.at(4).json().contains(QStringLiteral("users")));
    EXPECT_TRUE(waitUntilPoolIsIdle());
}

// A client that leaves while its page is written gets nothing and costs
// nothing afterwards; the next client is served as usual.
TEST_F(WebApiPooledReplyTest, ClientLeavingWhileItsPageIsOnThePoolLeavesNothingBehind)
{
    const QString cookie = bobCookie();
    const qint64 roomId = createBobsRoom(QString(1000000, QChar(char16_t(1))), 3);
    const QString page = QStringLiteral("/api/v1/rooms/%1/messages").arg(roomId);
    for (int i = 0; i < 3; ++i) {
        QSslSocket *socket = connectTlsClient();
        socket->write(getHead(page, cookie) + getHead(page, cookie));
        ASSERT_TRUE(waitForPooledReply());
        socket->abort();
    }
    EXPECT_TRUE(waitUntilPoolIsIdle());
    const CurlReply after = get(page, cookie);
    EXPECT_EQ(after.statusCode, 200);
    EXPECT_EQ(after.json().value(QStringLiteral("messages")).toArray().size(), 1);
}

// The front goes (the server stops) while pages are written on the pool: it
// waits for them, and their replies, records and budget shares all go with it
// (a sanitizer build finds no leak).
TEST_F(WebApiPooledReplyTest, FrontGoingWhilePagesAreOnThePoolFreesEverything)
{
    const QString cookie = bobCookie();
    const qint64 roomId = createBobsRoom(QString(1000000, QChar(char16_t(1))), 3);
    const QString page = QStringLiteral("/api/v1/rooms/%1/messages").arg(roomId);
    for (int i = 0; i < 3; ++i) {
        connectTlsClient()->write(getHead(page, cookie) + getHead(page, cookie));
    }
    ASSERT_TRUE(waitForPooledReply());
    delete m_webFront;
    m_webFront = nullptr;
    EXPECT_EQ(JsonReplyTask::unfinishedCount(), 0);
    EXPECT_TRUE(waitUntilPoolIsIdle());
    // What was posted to the handlers went with them.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace
