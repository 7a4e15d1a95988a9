#pragma once

// The live server with the web front and the built-in data (admin, bob and
// alice, their two private rooms and "Welcome!"), curl for the routes and a
// python3-websockets client for the event stream.

#include "pass_wait.h"
#include "process_output_lines.h"
#include "web_test_support.h"

#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "initial_data_filler/fill_initial_data_if_needed.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/text_message/text_message_set.h"

#include <QtCore/QJsonArray>

#include <memory>

namespace web_test {

// One event stream client: a python3-websockets process that prints "OPEN",
// one JSON string per received text message and "CLOSED <code> <reason>".
class EventStreamClient
{
public:
    EventStreamClient(const QString &url, const QString &cookieHeader)
    {
        m_process.setProgram(QStringLiteral(KESTRO_PYTHON3_TOOL));
        QStringList args{QStringLiteral(KESTRO_EVENT_STREAM_CLIENT), url};
        if (!cookieHeader.isEmpty()) {
            args.append(cookieHeader);
        }
        m_process.setArguments(args);
        m_process.start();
    }

    ~EventStreamClient()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Waits until the handshake is done (true) or the stream is closed first.
    bool waitForOpen() { return waitForLine([](const QString &line) { return line == QStringLiteral("OPEN"); }); }

    // "<code> <reason>" of the close, once it came; empty after the time-out.
    QString waitForClose()
    {
        if (!waitForLine([](const QString &line) { return line.startsWith(QStringLiteral("CLOSED ")); })) {
            return QString();
        }
        for (const QString &line : std::as_const(m_lines)) {
            if (line.startsWith(QStringLiteral("CLOSED "))) {
                return line.mid(7);
            }
        }
        return QString();
    }

    // Waits until at least count text messages came, then returns them all.
    QStringList waitForMessages(int count, int timeoutMs = 60000)
    {
        (void)QTest::qWaitFor([&] { return messages().size() >= count; }, timeoutMs);
        return messages();
    }

    // The text messages received so far (after a short settle time).
    QStringList messagesAfter(int waitMs)
    {
        QTest::qWait(waitMs);
        return messages();
    }

    void requestClose() { m_process.write("close\n"); }

    bool isFinished() { return m_process.state() == QProcess::NotRunning; }

    // Messages received so far, as the raw texts.
    QStringList messages()
    {
        readLines();
        QStringList texts;
        for (const QString &line : std::as_const(m_lines)) {
            if (line.startsWith(QLatin1Char('"'))) {
                texts.append(QJsonDocument::fromJson("[" + line.toUtf8() + "]").array().at(0).toString());
            }
        }
        return texts;
    }

    QString diagnostics()
    {
        readLines();
        return m_lines.join(QLatin1Char('\n')) + QStringLiteral("\nstderr: ")
               + QString::fromUtf8(m_process.readAllStandardError());
    }

private:
    template<typename Predicate>
    bool waitForLine(Predicate predicate, int timeoutMs = 60000)
    {
        // A client that has ended says no more.
        (void)QTest::qWaitFor(
            [&] {
                readLines();
                return std::any_of(m_lines.cbegin(), m_lines.cend(), predicate) || isFinished();
            },
            timeoutMs);
        readLines();
        return std::any_of(m_lines.cbegin(), m_lines.cend(), predicate);
    }

    void readLines() { appendPrintedLines(m_process, &m_buffer, &m_lines); }

    QProcess m_process;
    QByteArray m_buffer;
    QStringList m_lines;
};

// One event as a client reads it.
struct StreamEvent
{
    QString type;
    QJsonObject data;
};

inline StreamEvent parseStreamEvent(const QString &text)
{
    const QJsonObject json = QJsonDocument::fromJson(text.toUtf8()).object();
    return StreamEvent{json.value(QStringLiteral("type")).toString(), json.value(QStringLiteral("data")).toObject()};
}

inline QStringList streamEventTypes(const QStringList &texts)
{
    QStringList types;
    for (const QString &text : texts) {
        types.append(parseStreamEvent(text).type);
    }
    return types;
}

class BuiltInDataWebFixture : public WebFixture
{
protected:
    void SetUp() override
    {
        WebFixture::SetUp();
        initial_data_filler_impl::fillInitialDataIfNeeded(QString(), false, m_server.get());
        UserEngine *users = m_engine->userEngine();
        m_adminId = users->findUserByUserName(QStringLiteral("admin")).userId();
        m_bobId = users->findUserByUserName(QStringLiteral("bob")).userId();
        m_aliceId = users->findUserByUserName(QStringLiteral("alice")).userId();
        RoomEngine *rooms = m_engine->roomEngine();
        m_adminBobRoomId = rooms->findPrivateRoom(m_adminId, m_bobId).roomId();
        m_adminAliceRoomId = rooms->findPrivateRoom(m_adminId, m_aliceId).roomId();
        for (const Room &room : rooms->selectAllRooms()) {
            if (room.roomType() == RoomType::Public) {
                m_welcomeRoomId = room.roomId();
            }
        }
        ASSERT_GT(m_welcomeRoomId, 0);
        ASSERT_TRUE(waitUntilPassEnds(m_engine.get())) << "the built-in data is committed before any client looks";
    }

    void TearDown() override
    {
        m_streams.clear();
        WebFixture::TearDown();
    }

    // Logs in and returns the "Cookie" header value of the session.
    QString loginCookie(const QString &userName, const QString &password)
    {
        const CurlReply reply = login(userName, password);
        EXPECT_EQ(reply.statusCode, 200) << reply.body.toStdString();
        return QStringLiteral("KestroUserSessionId=") + reply.json().value(QStringLiteral("userSessionId")).toString();
    }
    QString adminCookie() { return loginCookie(QStringLiteral("admin"), QStringLiteral("pomsu")); }
    QString bobCookie() { return loginCookie(QStringLiteral("bob"), QStringLiteral("qzx")); }
    QString aliceCookie() { return loginCookie(QStringLiteral("alice"), QStringLiteral("tarvy")); }

    CurlReply get(const QString &path, const QString &cookie) { return curl(path, {QStringLiteral("--cookie"), cookie}); }
    CurlReply post(const QString &path, const QByteArray &body, const QString &cookie)
    {
        return curl(path, {QStringLiteral("--cookie"), cookie, QStringLiteral("-X"), QStringLiteral("POST"),
                           QStringLiteral("--data-binary"), QString::fromUtf8(body)});
    }
    CurlReply deleteRequest(const QString &path, const QString &cookie)
    {
        return curl(path, {QStringLiteral("--cookie"), cookie, QStringLiteral("-X"), QStringLiteral("DELETE")});
    }
    static QByteArray content(const QString &text)
    {
        return QJsonDocument(QJsonObject{{QStringLiteral("content"), text}}).toJson(QJsonDocument::Compact);
    }

    QString eventsUrl() const { return QStringLiteral("wss://127.0.0.1:%1/api/v1/events").arg(port()); }

    // A stream with the Cookie header (none when empty), owned by the fixture.
    EventStreamClient *openStream(const QString &cookieHeader)
    {
        m_streams.push_back(std::make_unique<EventStreamClient>(eventsUrl(), cookieHeader));
        return m_streams.back().get();
    }

    // A stream that must be accepted.
    EventStreamClient *openAcceptedStream(const QString &cookieHeader)
    {
        EventStreamClient *stream = openStream(cookieHeader);
        EXPECT_TRUE(stream->waitForOpen()) << stream->diagnostics().toStdString();
        return stream;
    }

    // The top-level message ids of the room, ascending.
    QList<qint64> topLevelIds(qint64 roomId)
    {
        QList<qint64> ids;
        for (const TextMessage &message : m_engine->textMessageEngine()->selectNextTextMessagesInRoom(
                 roomId, 0, 0, 1000000, TextMessageWindowBudget::kUnbounded)) {
            ids.append(message.textMessageId());
        }
        return ids;
    }

    static QList<qint64> messageIds(const QJsonArray &messages)
    {
        QList<qint64> ids;
        for (const QJsonValue &message : messages) {
            ids.append(message.toObject().value(QStringLiteral("messageId")).toInteger());
        }
        return ids;
    }

    qint64 m_adminId = 0;
    qint64 m_bobId = 0;
    qint64 m_aliceId = 0;
    qint64 m_adminBobRoomId = 0;
    qint64 m_adminAliceRoomId = 0;
    qint64 m_welcomeRoomId = 0;
    std::vector<std::unique_ptr<EventStreamClient>> m_streams;
};

} // namespace web_test
