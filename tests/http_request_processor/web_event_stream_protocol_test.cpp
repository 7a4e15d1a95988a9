// The event stream's side of the WebSocket protocol, with hand-made bytes:
// which upgrade requests are refused before the library sees them, and what
// the stream does with the frames a client sends.

#include "built_in_data_web_fixture.h"

#include "log_capture.h"

#include <QtCore/QtEndian>

namespace {

const QByteArray kKey = "dGhlIHNhbXBsZSBub25jZQ==";

// An upgrade request to the event stream whose header lines are the given ones.
QByteArray upgradeRequest(const QByteArray &headerLines, const QByteArray &version = "HTTP/1.1")
{
    return "GET /api/v1/events " + version + "\r\n" + headerLines + "\r\n";
}

QByteArray goodHeaders(const QByteArray &cookieLine = {})
{
    return "Host: h\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + kKey
           + "\r\nSec-WebSocket-Version: 13\r\n" + cookieLine;
}

// A frame as a client sends it: masked unless told otherwise.
QByteArray clientFrame(quint8 firstByte, const QByteArray &payload, bool masked = true)
{
    QByteArray frame(1, char(firstByte));
    const char maskBit = masked ? char(0x80) : char(0);
    if (payload.size() < 126) {
        frame.append(char(maskBit | char(payload.size())));
    } else if (payload.size() < 65536) {
        frame.append(char(maskBit | 126));
        frame.append(char(payload.size() >> 8));
        frame.append(char(payload.size() & 0xff));
    } else {
        frame.append(char(maskBit | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(char((quint64(payload.size()) >> shift) & 0xff));
    }
    if (!masked)
        return frame + payload;
    const QByteArray mask = "\x12\x34\x56\x78";
    frame += mask;
    for (qsizetype i = 0; i < payload.size(); ++i)
        frame.append(char(payload.at(i) ^ mask.at(i % 4)));
    return frame;
}

QByteArray closePayload(quint16 code)
{
    return QByteArray(1, char(code >> 8)) + char(code & 0xff);
}

struct ServerFrame
{
    int opcode = -1;
    QByteArray payload;
    int closeCode() const { return payload.size() >= 2 ? (uchar(payload.at(0)) << 8) | uchar(payload.at(1)) : 0; }
};

// Takes one unmasked server frame off the front of the bytes when it is whole.
bool takeServerFrame(QByteArray *bytes, ServerFrame *frame)
{
    if (bytes->size() < 2)
        return false;
    qsizetype headerSize = 2;
    quint64 length = uchar(bytes->at(1)) & 0x7f;
    if (length == 126) {
        if (bytes->size() < 4)
            return false;
        length = (uchar(bytes->at(2)) << 8) | uchar(bytes->at(3));
        headerSize = 4;
    } else if (length == 127) {
        if (bytes->size() < 10)
            return false;
        length = qFromBigEndian<quint64>(bytes->constData() + 2);
        headerSize = 10;
    }
    if (quint64(bytes->size() - headerSize) < length)
        return false;
    frame->opcode = bytes->at(0) & 0x0f;
    frame->payload = bytes->mid(headerSize, qsizetype(length));
    bytes->remove(0, headerSize + qsizetype(length));
    return true;
}

class WebEventStreamProtocolTest : public web_test::BuiltInDataWebFixture
{
protected:
    // Sends the bytes and collects what comes back until the server closes.
    QByteArray answerUntilClosed(QSslSocket *client, const QByteArray &bytes)
    {
        client->write(bytes);
        QByteArray answer;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                answer += client->readAll();
                return client->state() == QAbstractSocket::UnconnectedState;
            },
            30000));
        return answer + client->readAll();
    }

    // A stream of bob's, upgraded by hand; the 101 answer is read off.
    QSslSocket *openRawStream()
    {
        QSslSocket *client = connectTlsClient();
        client->write(upgradeRequest(goodHeaders("Cookie: " + m_bobCookie.toLatin1() + "\r\n")));
        QByteArray answer;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                answer += client->readAll();
                return answer.contains("\r\n\r\n");
            },
            30000));
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 101")) << answer.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return webSocketServerConnections() == 1; }, 30000));
        return client;
    }

    int webSocketServerConnections() const { return m_webFront->webSocketServer()->connectionCount(); }

    QString m_bobCookie;
};

TEST_F(WebEventStreamProtocolTest, UpgradeRequestsThatBreakTheProtocolAreRefusedWithAStatus)
{
    struct Case
    {
        const char *name;
        QByteArray request;
        int status;
    };
    const QByteArray upgrade = "Upgrade: websocket\r\n";
    const QByteArray connection = "Connection: keep-alive, Upgrade\r\n";
    const QByteArray version = "Sec-WebSocket-Version: 13\r\n";
    const QByteArray key = "Sec-WebSocket-Key: " + kKey + "\r\n";
    const QList<Case> cases = {
        {"no key", upgradeRequest("Host: h\r\n" + upgrade + connection + version), 400},
        {"key of 3 bytes", upgradeRequest("Host: h\r\n" + upgrade + connection + version + "Sec-WebSocket-Key: YWJj\r\n"),
         400},
        {"key not base64",
         upgradeRequest("Host: h\r\n" + upgrade + connection + version + "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25j*Q==\r\n"),
         400},
        {"two keys", upgradeRequest("Host: h\r\n" + upgrade + connection + version + key + key), 400},
        {"no Upgrade", upgradeRequest("Host: h\r\n" + connection + version + key), 400},
        {"Upgrade to another protocol", upgradeRequest("Host: h\r\nUpgrade: h2c\r\n" + connection + version + key), 400},
        {"no Connection token", upgradeRequest("Host: h\r\n" + upgrade + "Connection: keep-alive\r\n" + version + key),
         400},
        {"no version", upgradeRequest("Host: h\r\n" + upgrade + connection + key), 400},
        {"no Host", upgradeRequest(upgrade + connection + version + key), 400},
        {"HTTP/1.0", upgradeRequest("Host: h\r\n" + upgrade + connection + version + key, "HTTP/1.0"), 400},
        {"broken header line", upgradeRequest("Host: h\r\n" + upgrade + connection + version + key + "Bad Name: x\r\n"),
         400},
        {"another version", upgradeRequest("Host: h\r\n" + upgrade + connection + key + "Sec-WebSocket-Version: 8\r\n"),
         426},
        {"head past its bound", "GET /api/v1/events HTTP/1.1\r\nX: " + QByteArray(40000, 'x'), 431},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray answer = answerUntilClosed(connectTlsClient(), c.request);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 " + QByteArray::number(c.status) + ' ')) << answer.toStdString();
        EXPECT_TRUE(answer.contains("\r\nConnection: close\r\n")) << answer.toStdString();
        EXPECT_EQ(answer.contains("\r\nSec-WebSocket-Version: 13\r\n"), c.status == 426) << answer.toStdString();
    }
    EXPECT_EQ(webSocketServerConnections(), 0);

    // A good request without a session goes through the handshake, then is closed by policy.
    const QByteArray answer = answerUntilClosed(connectTlsClient(), upgradeRequest(goodHeaders()));
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 101")) << answer.toStdString();
    QByteArray frames = answer.mid(answer.indexOf("\r\n\r\n") + 4);
    ServerFrame frame;
    ASSERT_TRUE(takeServerFrame(&frames, &frame));
    EXPECT_EQ(frame.opcode, 0x8);
    EXPECT_EQ(frame.closeCode(), 1008);
}

TEST_F(WebEventStreamProtocolTest, ClientFramesAreCheckedAndControlFramesAnswered)
{
    m_bobCookie = bobCookie();
    struct Case
    {
        const char *name;
        QByteArray frames;
        // What the server sends back, in order: opcode and, for a close, its code.
        QList<QPair<int, int>> expected;
        // The payload of the first frame back, when it is a pong.
        QByteArray pongPayload;
    };
    const QList<Case> cases = {
        {"masked ping, then a close", clientFrame(0x89, "hello") + clientFrame(0x88, closePayload(1000)),
         {{0xA, 0}, {0x8, 1000}}, "hello"},
        {"text and fragments are passed over", clientFrame(0x01, "a") + clientFrame(0x80, "b") + clientFrame(0x82, "c")
                                                   + clientFrame(0x89, "p") + clientFrame(0x88, {}),
         {{0xA, 0}, {0x8, 1000}}, "p"},
        {"unmasked ping", clientFrame(0x89, "x", false), {{0x8, 1002}}, {}},
        {"unmasked text", clientFrame(0x81, "x", false), {{0x8, 1002}}, {}},
        {"reserved bit", clientFrame(0xC1, "x"), {{0x8, 1002}}, {}},
        {"reserved opcode", clientFrame(0x83, "x"), {{0x8, 1002}}, {}},
        {"fragmented ping", clientFrame(0x09, "x"), {{0x8, 1002}}, {}},
        {"ping over 125 bytes", clientFrame(0x89, QByteArray(126, 'p')), {{0x8, 1002}}, {}},
        {"continuation without a message", clientFrame(0x80, "x"), {{0x8, 1002}}, {}},
        {"close with a reserved code", clientFrame(0x88, closePayload(1005)), {{0x8, 1002}}, {}},
        {"message over the limit", clientFrame(0x82, QByteArray(64 * 1024 + 1, 'b')), {{0x8, 1009}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        QSslSocket *client = openRawStream();
        QByteArray back = answerUntilClosed(client, c.frames);
        QList<QPair<int, int>> seen;
        ServerFrame frame;
        QByteArray firstPayload;
        while (takeServerFrame(&back, &frame)) {
            if (seen.isEmpty())
                firstPayload = frame.payload;
            seen.append({frame.opcode, frame.opcode == 0x8 ? frame.closeCode() : 0});
        }
        EXPECT_TRUE(back.isEmpty());
        EXPECT_EQ(seen, c.expected);
        if (!c.pongPayload.isNull()) {
            EXPECT_EQ(firstPayload, c.pongPayload);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return webSocketServerConnections() == 0; }, 30000));
    }
}

} // namespace
