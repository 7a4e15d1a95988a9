// Event-stream clients that do not keep up: a stream that stops reading under
// a burst of posts is closed with 1008 while the user's reading stream gets
// every event, what waits for a stream stays bounded, streams that never read
// again (or only ping) are cut off and released, also when nothing more comes
// for them, and a handed-over socket
// that never completes its upgrade request is closed at its deadline.

#include "built_in_data_web_fixture.h"

#include "log_capture.h"
#include "qstring_printer.h"

#include "http_request_processor/impl/websockets/web_socket_connection.h"
#include "http_request_processor/impl/websockets/web_socket_limits.h"
#include "http_request_processor/impl/websockets/web_socket_server.h"
#include "persistent_data_entities/text_message/text_message_properties.h"

#include <QtCore/QTimer>
#include <QtNetwork/QSslSocket>
#include <QtWebSockets/QWebSocket>

#include <memory>

namespace {

using http_request_processor_impl::WebSocketConnection;
using http_request_processor_impl::WebSocketLimits;
using http_request_processor_impl::WebSocketServer;

const QString kFellBehind = QStringLiteral("1008 Too many unsent events");
// How far past its limit a stream may get: what one read of the client
// makes the library answer, or one event, with frame and record overhead.
constexpr qint64 kSlackBytes = http_request_processor_impl::kWebSocketReadBufferBytes + 64 * 1024;

// A client of the stream in one of the script's modes (--summary, --stall,
// --ping-flood), read line by line.
class ScriptedStream
{
public:
    ScriptedStream(const QString &mode, const QString &url, const QString &cookieHeader)
    {
        m_process.setProgram(QStringLiteral(KESTRO_PYTHON3_TOOL));
        m_process.setArguments({QStringLiteral(KESTRO_EVENT_STREAM_CLIENT), mode, url, cookieHeader});
        m_process.start();
    }

    ~ScriptedStream()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Waits until a line starts with prefix (or the client ended); the rest
    // of the first such line, or a null string.
    QString waitForLine(const QString &prefix, int timeoutMs = 60000)
    {
        (void)QTest::qWaitFor([&] { return !line(prefix).isNull() || m_process.state() == QProcess::NotRunning; },
                              timeoutMs);
        return line(prefix);
    }

    QString line(const QString &prefix)
    {
        readLines();
        for (const QString &line : std::as_const(m_lines)) {
            if (line.startsWith(prefix)) {
                return line.mid(prefix.size());
            }
        }
        return QString();
    }

    // The message ids of the summarised events of that type, in order.
    QList<qint64> messageIds(const QString &eventType)
    {
        readLines();
        const QString prefix = QStringLiteral("EVENT ") + eventType + QLatin1Char(' ');
        QList<qint64> ids;
        for (const QString &line : std::as_const(m_lines)) {
            if (line.startsWith(prefix)) {
                for (const QString &id : line.mid(prefix.size()).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    ids.append(id.toLongLong());
                }
            }
        }
        return ids;
    }

    void tell(const QByteArray &line) { m_process.write(line + '\n'); }

    QString diagnostics()
    {
        readLines();
        return m_lines.mid(qMax(0, int(m_lines.size()) - 5)).join(QLatin1Char('\n')) + QStringLiteral("\nstderr: ")
               + QString::fromUtf8(m_process.readAllStandardError());
    }

private:
    void readLines() { web_test::appendPrintedLines(m_process, &m_buffer, &m_lines); }

    QProcess m_process;
    QByteArray m_buffer;
    QStringList m_lines;
};

class WebEventStreamBacklogTest : public web_test::BuiltInDataWebFixture
{
protected:
    void TearDown() override
    {
        m_scripted.clear();
        BuiltInDataWebFixture::TearDown();
    }

    WebSocketServer *webSocketServer() const { return m_webFront->webSocketServer(); }

    int liveWebSockets() const { return int(webSocketServer()->findChildren<QWebSocket *>().size()); }

    ScriptedStream *openStream(const char *mode, const QString &cookieHeader)
    {
        m_scripted.push_back(std::make_unique<ScriptedStream>(QString::fromLatin1(mode), eventsUrl(), cookieHeader));
        ScriptedStream *stream = m_scripted.back().get();
        EXPECT_FALSE(stream->waitForLine(QStringLiteral("OPEN")).isNull()) << stream->diagnostics().toStdString();
        return stream;
    }

    qint64 mostUnsentBytes() const
    {
        qint64 most = 0;
        for (const WebSocketConnection *connection : webSocketServer()->connections()) {
            most = qMax(most, connection->unsentBytes());
        }
        return most;
    }

    qint64 postFromBob(qint64 roomId, const QString &text)
    {
        return m_engine->textMessageEngine()->createNewTextMessage(m_bobId, roomId, 0, TextMessageType::Regular,
                                                                   TextMarkupType::TextPlain, text, TextMessageProperties());
    }

    // Posts count messages of 4 KB from bob into the room, a few per turn of
    // the event loop, as requests would come; notes the most bytes any
    // stream had waiting. The ids in posting order.
    QList<qint64> burst(qint64 roomId, int count)
    {
        constexpr int kPostsPerTurn = 10;
        QList<qint64> ids;
        while (ids.size() < count) {
            for (int i = 0; i < kPostsPerTurn && ids.size() < count; ++i) {
                ids.append(postFromBob(roomId, QString::number(ids.size()).leftJustified(4096, QLatin1Char('.'))));
            }
            m_mostUnsentBytes = qMax(m_mostUnsentBytes, mostUnsentBytes());
            QCoreApplication::processEvents();
            m_mostUnsentBytes = qMax(m_mostUnsentBytes, mostUnsentBytes());
        }
        return ids;
    }

    qint64 m_mostUnsentBytes = 0;
    std::vector<std::unique_ptr<ScriptedStream>> m_scripted;
};

TEST_F(WebEventStreamBacklogTest, AStreamThatStopsReadingIsClosedWhileTheReadingOneGetsEveryEvent)
{
    // Time for the stalled client to read up to the close once told to.
    WebSocketLimits limits;
    limits.closeTimeoutMs = 300000;
    webSocketServer()->setLimits(limits);

    const QString session = bobCookie();
    ScriptedStream *reader = openStream("--summary", session);
    ScriptedStream *stalled = openStream("--stall", session);
    LogCapture logs;

    // About 10 MB of events for each stream of bob's, five times the limit.
    const QList<qint64> posted = burst(m_welcomeRoomId, 2000);

    const QString created = QStringLiteral("TextMessagesCreated");
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader->messageIds(created).size() >= posted.size(); }, 120000))
        << reader->diagnostics().toStdString();
    EXPECT_EQ(reader->messageIds(created), posted);
    EXPECT_TRUE(reader->line(QStringLiteral("CLOSED ")).isNull()) << reader->diagnostics().toStdString();

    EXPECT_EQ(logs.count(QStringLiteral("Closing an event stream of user %1 that does not read").arg(m_bobId)), 1);
    EXPECT_GT(m_mostUnsentBytes, http_request_processor_impl::kMaxUnsentEventBytes / 2);
    EXPECT_LE(m_mostUnsentBytes, http_request_processor_impl::kMaxUnsentEventBytes + kSlackBytes);

    // Once it reads again, what was queued before the close reaches it, then the close.
    stalled->tell("read");
    EXPECT_EQ(stalled->waitForLine(QStringLiteral("CLOSED "), 120000), kFellBehind) << stalled->diagnostics().toStdString();
    const int received = stalled->line(QStringLiteral("RECEIVED ")).toInt();
    EXPECT_GT(received, 0);
    EXPECT_LT(received, 2 * posted.size());
    EXPECT_TRUE(QTest::qWaitFor([&] { return webSocketServer()->connectionCount() == 1; }, 30000));

    // The reading stream goes on.
    const qint64 after = postFromBob(m_welcomeRoomId, QStringLiteral("after the burst"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader->messageIds(created).contains(after); }, 30000))
        << reader->diagnostics().toStdString();
}

TEST_F(WebEventStreamBacklogTest, StreamsThatNeverReadAgainAreCutOffAndReleased)
{
    WebSocketLimits limits;
    limits.maxUnsentEventBytes = 256 * 1024;
    limits.closeTimeoutMs = 2000;
    // Should the pings stop arriving before their answers pass the limit (the
    // system's own buffers take megabytes first), the stall ends the stream.
    limits.sendStallTimeoutMs = 10000;
    // Pings draw on the inbound allowance, which would end the pinger first:
    // here it is wide, so that what waits for the pinger is what ends it.
    limits.incomingDataBurstBytes = qint64(1) << 40;
    webSocketServer()->setLimits(limits);

    // Bob's stream falls behind on events; alice's, which gets none of them,
    // on the answers to its own pings (from its start on); the
    // administrator's reads.
    LogCapture logs;
    ScriptedStream *stalled = openStream("--stall", bobCookie());
    ScriptedStream *pinger = openStream("--ping-flood", aliceCookie());
    ScriptedStream *reader = openStream("--summary", adminCookie());

    const QList<qint64> posted = burst(m_adminBobRoomId, 1000);

    // Neither completes the close: both are aborted and released.
    EXPECT_TRUE(QTest::qWaitFor([&] { return webSocketServer()->connectionCount() == 1 && liveWebSockets() == 1; }, 120000))
        << webSocketServer()->connectionCount() << " " << liveWebSockets();
    for (qint64 userId : {m_bobId, m_aliceId}) {
        SCOPED_TRACE(userId);
        const QString fellBehind = QStringLiteral("Closing an event stream of user %1 that does not read: ").arg(userId);
        const QString stalledSend = QStringLiteral("Closing an event stream of user %1 that has read nothing for ").arg(userId);
        EXPECT_EQ(logs.count(fellBehind) + logs.count(stalledSend), 1);
        // What waited for it when it was closed.
        for (const QString &message : logs.messages()) {
            if (message.contains(fellBehind)) {
                EXPECT_LE(message.mid(message.indexOf(fellBehind) + fellBehind.size()).section(QLatin1Char(' '), 0, 0).toLongLong(),
                          limits.maxUnsentEventBytes + kSlackBytes)
                    << message.toStdString();
            }
        }
    }
    // A pinger that fell behind learns it at once. One closed for the stall
    // had its window shut with segments lost on the way, so its system
    // ignores the reset and learns of it only when it next retransmits,
    // which TCP puts off by minutes.
    if (logs.count(QStringLiteral("Closing an event stream of user %1 that does not read: ").arg(m_aliceId)) == 1) {
        EXPECT_FALSE(pinger->waitForLine(QStringLiteral("ENDED ")).isNull()) << pinger->diagnostics().toStdString();
    }
    EXPECT_LE(m_mostUnsentBytes, limits.maxUnsentEventBytes + kSlackBytes);

    EXPECT_TRUE(QTest::qWaitFor([&] { return reader->messageIds(QStringLiteral("TextMessagesCreated")).size() >= posted.size(); },
                                120000));
    EXPECT_EQ(reader->messageIds(QStringLiteral("TextMessagesCreated")), posted) << reader->diagnostics().toStdString();
    EXPECT_EQ(webSocketServer()->connections().values().at(0)->userId(), m_adminId);

    // Told to read now, the stalled client finds the connection gone.
    stalled->tell("read");
    EXPECT_NE(stalled->waitForLine(QStringLiteral("CLOSED ")), kFellBehind) << stalled->diagnostics().toStdString();
}

TEST_F(WebEventStreamBacklogTest, AStreamThatStopsReadingIsClosedOnceItHasReadNothingForTheStallTime)
{
    WebSocketLimits limits;
    limits.sendStallTimeoutMs = 1000;
    limits.closeTimeoutMs = 1000;
    webSocketServer()->setLimits(limits);
    LogCapture logs;
    openStream("--stall", bobCookie());
    ScriptedStream *idle = openStream("--summary", aliceCookie());

    // Far less than the limit, far more than the client's receive buffer;
    // no event comes after it.
    burst(m_adminBobRoomId, 100);
    EXPECT_LT(m_mostUnsentBytes, limits.maxUnsentEventBytes);

    EXPECT_TRUE(QTest::qWaitFor([&] { return webSocketServer()->connectionCount() == 1 && liveWebSockets() == 1; }, 60000))
        << webSocketServer()->connectionCount() << " " << liveWebSockets();
    EXPECT_EQ(logs.count(QStringLiteral("Closing an event stream of user %1 that has read nothing for ").arg(m_bobId)), 1);
    EXPECT_EQ(logs.count(QStringLiteral("Closing an event stream of user %1 that does not read").arg(m_bobId)), 0);

    // A stream with nothing waiting is no stalled one, however long it idles.
    const qint64 later = postFromBob(m_welcomeRoomId, QStringLiteral("later"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle->messageIds(QStringLiteral("TextMessagesCreated")).contains(later); }, 30000))
        << idle->diagnostics().toStdString();
    EXPECT_EQ(webSocketServer()->connections().values().at(0)->userId(), m_aliceId);
}

TEST_F(WebEventStreamBacklogTest, OneChangeLargerThanTheLimitReachesAReadingStream)
{
    WebSocketLimits limits;
    limits.maxUnsentEventBytes = 64 * 1024;
    webSocketServer()->setLimits(limits);
    ScriptedStream *reader = openStream("--summary", bobCookie());
    LogCapture logs;

    // Its message and room events together are far more than the limit.
    const QString created = QStringLiteral("TextMessagesCreated");
    const qint64 large = postFromBob(m_welcomeRoomId, QString(1024 * 1024, QLatin1Char('L')));
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader->messageIds(created).contains(large); }, 30000))
        << reader->diagnostics().toStdString();
    const qint64 next = postFromBob(m_welcomeRoomId, QStringLiteral("next"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader->messageIds(created).contains(next); }, 30000))
        << reader->diagnostics().toStdString();
    EXPECT_TRUE(reader->line(QStringLiteral("CLOSED ")).isNull());
    EXPECT_FALSE(logs.contains(QStringLiteral("Closing an event stream")));
}

TEST_F(WebEventStreamBacklogTest, AnUpgradeRequestThatDoesNotCompleteInTimeIsClosed)
{
    WebSocketLimits limits;
    limits.handshakeTimeoutMs = 2000;
    webSocketServer()->setLimits(limits);

    const QByteArray requestLine = "GET /api/v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    QSslSocket *silent = connectTlsClient();
    silent->write(requestLine + "Upgrade: websocket\r\n");
    // A header line a byte at a time, without end.
    QSslSocket *trickling = connectTlsClient();
    trickling->write(requestLine + "X-Slow: ");
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, trickling, [trickling] { trickling->write("a"); });
    trickle.start(100);
    // More than the head may have: the rest waits in TCP.
    QSslSocket *oversized = connectTlsClient();
    oversized->write(requestLine);
    for (int i = 0; i < 16384; ++i) {
        oversized->write("X-Filler: " + QByteArray(53, 'f') + "\r\n");
    }

    // The endless head is answered as soon as it passes its bound; the others wait for their deadline.
    const std::tuple<const char *, QSslSocket *, QByteArray> clients[] = {
        {"silent after part of the head", silent, {}},
        {"trickling the head", trickling, {}},
        {"sending an endless head", oversized, "HTTP/1.1 431 "},
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return webSocketServer()->handshakeCount() >= 2; }, 30000))
        << webSocketServer()->handshakeCount();
    for (const auto &[name, client, answer] : clients) {
        SCOPED_TRACE(name);
        QByteArray received;
        EXPECT_TRUE(QTest::qWaitFor(
            [&, client = client] {
                received += client->readAll();
                return client->state() == QAbstractSocket::UnconnectedState;
            },
            60000));
        received += client->readAll();
        EXPECT_TRUE(received.startsWith(answer)) << received.left(100).toStdString();
        EXPECT_FALSE(received.startsWith("HTTP/1.1 101"));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return webSocketServer()->handshakeCount() == 0; }, 30000));
    EXPECT_EQ(webSocketServer()->connectionCount(), 0);

    // An upgrade that completes is accepted and then free of the deadline.
    ScriptedStream *stream = openStream("--summary", bobCookie());
    EXPECT_EQ(webSocketServer()->handshakeCount(), 0);
    const qint64 posted = postFromBob(m_welcomeRoomId, QStringLiteral("still open"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return stream->messageIds(QStringLiteral("TextMessagesCreated")).contains(posted); }, 30000))
        << stream->diagnostics().toStdString();
}

} // namespace
