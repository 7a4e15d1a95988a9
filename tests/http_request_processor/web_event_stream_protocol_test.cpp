// The event stream's side of the WebSocket protocol, with hand-made bytes:
// which upgrade requests are refused before the library sees them, and what
// the stream does with the frames a client sends.

#include "built_in_data_web_fixture.h"

#include "log_capture.h"

#include "http_request_processor/impl/websockets/web_socket_limits.h"
#include "http_request_processor/impl/websockets/web_socket_server.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QtEndian>

namespace {

// Twenty-four base64 characters ending in "==" carry 16 bytes. This key gets the 101 answer below,
// while the four-character "YWJj" case, which is 3 bytes, is refused with 400.
const QByteArray kKey = "dGhlIHNhbXBsZSBub25jZQ==";

// An upgrade request to the event stream whose header lines are the given ones.
QByteArray upgradeRequest(const QByteArray &headerLines, const QByteArray &version = "HTTP/1.1")
{
    // Each header line brings its own "\r\n", so the added "\r\n" is the blank line that ends the
    // head. With empty header lines the head is just the request line and that blank line.
    return "GET /api/v1/events " + version + "\r\n" + headerLines + "\r\n";
}

QByteArray goodHeaders(const QByteArray &cookieLine = {})
{
    // Holds every header a good upgrade needs. The cookie line goes last and must end in "\r\n"
    // itself. With the default empty cookie the request has no session, which the first test uses
    // to reach the 1008 close.
    return "Host: h\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + kKey
           + "\r\nSec-WebSocket-Version: 13\r\n" + cookieLine;
}

// A frame as a client sends it: masked unless told otherwise.
QByteArray clientFrame(quint8 firstByte, const QByteArray &payload, bool masked = true)
{
    // The first byte carries FIN, the reserved bits and the opcode as given. For example 0x89 is a
    // final ping, 0x01 is a text frame still open for continuations, 0x80 is a final continuation
    // and 0xC1 sets a reserved bit.
    QByteArray frame(1, char(firstByte));
    // The mask bit is the top bit of the second byte, shared with the length field below.
    const char maskBit = masked ? char(0x80) : char(0);
    // Short payloads fit in seven bits. From 126 bytes a 16-bit big-endian length follows marker
    // 126, so the 126-byte ping becomes 0xFE 0x00 0x7E. From 65536 bytes a 64-bit length follows
    // marker 127, as for the 65537-byte message.
    if (payload.size() < 126) {
        frame.append(char(maskBit | char(payload.size())));
    } else if (payload.size() < 65536) {
        frame.append(char(maskBit | 126));
        frame.append(char(payload.size() >> 8));
        frame.append(char(payload.size() & 0xff));
    } else {
        frame.append(char(maskBit | 127));
        // Writes the eight length bytes big-endian, from shift 56 down to 0.
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(char((quint64(payload.size()) >> shift) & 0xff));
    }
    // An unmasked frame has no mask key and sends its payload as is, which the server must answer
    // with close 1002.
    if (!masked)
        return frame + payload;
    // A fixed mask key follows the length, and payload byte i is XORed with key byte i % 4, so the
    // fifth byte of "hello" uses the first key byte again.
    const QByteArray mask = "\x12\x34\x56\x78";
    frame += mask;
    for (qsizetype i = 0; i < payload.size(); ++i)
        frame.append(char(payload.at(i) ^ mask.at(i % 4)));
    return frame;
}

QByteArray closePayload(quint16 code)
{
    // Writes the code big-endian in two bytes, so 1000 becomes 0x03 0xE8.
    return QByteArray(1, char(code >> 8)) + char(code & 0xff);
}

struct ServerFrame
{
    // Stays -1 until takeServerFrame fills the frame.
    int opcode = -1;
    QByteArray payload;
    // Reads the first two payload bytes big-endian, so 0x03 0xE8 gives 1000. A close with an empty
    // payload gives 0.
    int closeCode() const { return payload.size() >= 2 ? (uchar(payload.at(0)) << 8) | uchar(payload.at(1)) : 0; }
};

// Takes one unmasked server frame off the front of the bytes when it is whole.
bool takeServerFrame(QByteArray *bytes, ServerFrame *frame)
{
    // Returns false and leaves the bytes untouched while a frame is not yet whole, so a caller can
    // append what arrives and try again. No mask key is skipped, so server frames are read as
    // unmasked.
    if (bytes->size() < 2)
        return false;
    qsizetype headerSize = 2;
    // The low seven bits hold the length itself, or marker 126 or 127 for a longer length field.
    quint64 length = uchar(bytes->at(1)) & 0x7f;
    if (length == 126) {
        if (bytes->size() < 4)
            return false;
        length = (uchar(bytes->at(2)) << 8) | uchar(bytes->at(3));
        headerSize = 4;
    } else if (length == 127) {
        if (bytes->size() < 10)
            return false;
        // The 64-bit length is read big-endian from the eight bytes after the first two.
        length = qFromBigEndian<quint64>(bytes->constData() + 2);
        headerSize = 10;
    }
    // The size check above keeps this difference from going negative before it is compared
    // unsigned.
    if (quint64(bytes->size() - headerSize) < length)
        return false;
    // Only the low four opcode bits are kept. FIN and the reserved bits are not looked at.
    frame->opcode = bytes->at(0) & 0x0f;
    frame->payload = bytes->mid(headerSize, qsizetype(length));
    // Removing the consumed bytes lets a loop of calls walk through frames that arrived back to
    // back.
    bytes->remove(0, headerSize + qsizetype(length));
    return true;
}

class WebEventStreamProtocolTest : public web_test::BuiltInDataWebFixture
{
protected:
    // Sends the bytes and collects what comes back until the server closes.
    QByteArray answerUntilClosed(QSslSocket *client, const QByteArray &bytes)
    {
        // The whole input goes out in one write. The wait ends only when the server drops the
        // socket, and a 30 s timeout fails the check but still returns what came.
        client->write(bytes);
        QByteArray answer;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                answer += client->readAll();
                return client->state() == QAbstractSocket::UnconnectedState;
            },
            30000));
        // A last read catches bytes that arrived together with the disconnect.
        return answer + client->readAll();
    }

    // A stream of bob's, upgraded by hand; the 101 answer is read off.
    QSslSocket *openRawStream()
    {
        // Uses m_bobCookie, so tests set it first. An empty cookie would give a stream without a
        // session, which is closed by policy.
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
        // Waiting until the server counts the stream makes later waits for a count of 0 show that
        // this very stream ended.
        EXPECT_TRUE(QTest::qWaitFor([&] { return webSocketServerConnections() == 1; }, 30000));
        return client;
    }

    int webSocketServerConnections() const { return m_webFront->webSocketServer()->connectionCount(); }

    // Empty until a test fills it from bobCookie().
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
    // The token sits in a list, so the case with only "keep-alive" checks that the token is needed
    // and not just any Connection header.
    const QByteArray connection = "Connection: keep-alive, Upgrade\r\n";
    const QByteArray version = "Sec-WebSocket-Version: 13\r\n";
    const QByteArray key = "Sec-WebSocket-Key: " + kKey + "\r\n";
    // Each case breaks one rule of a good upgrade. Only a wrong version draws 426. The 40000-byte
    // head never ends with a blank line, so it can only be refused for its size.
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
        // A fresh client per case, since every refusal closes its connection.
        const QByteArray answer = answerUntilClosed(connectTlsClient(), c.request);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 " + QByteArray::number(c.status) + ' ')) << answer.toStdString();
        EXPECT_TRUE(answer.contains("\r\nConnection: close\r\n")) << answer.toStdString();
        // Only the 426 answer names version 13 as the supported version.
        EXPECT_EQ(answer.contains("\r\nSec-WebSocket-Version: 13\r\n"), c.status == 426) << answer.toStdString();
    }
    // No refused request ever became a connection on the WebSocket server.
    EXPECT_EQ(webSocketServerConnections(), 0);

    // A good request without a session goes through the handshake, then is closed by policy.
    const QByteArray answer = answerUntilClosed(connectTlsClient(), upgradeRequest(goodHeaders()));
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 101")) << answer.toStdString();
    // Frames follow the head, and +4 skips the "\r\n\r\n" that ends it.
    QByteArray frames = answer.mid(answer.indexOf("\r\n\r\n") + 4);
    ServerFrame frame;
    ASSERT_TRUE(takeServerFrame(&frames, &frame));
    EXPECT_EQ(frame.opcode, 0x8);
    EXPECT_EQ(frame.closeCode(), 1008);
}

TEST_F(WebEventStreamProtocolTest, ClientFramesAreCheckedAndControlFramesAnswered)
{
    // Gives the raw streams a session, so they stay open until the frames close them.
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
    // Pairs are opcode and close code: 0xA is a pong, 0x8 a close. Data frames draw no reply,
    // binary payloads are not checked as UTF-8, and an empty close is answered with 1000. The two
    // allowance cases send 2000 text frames of 100 bytes and 3000 empty frames, so frames without
    // payload still spend the allowance.
    const QList<Case> cases = {
        {"masked ping, then a close",
         clientFrame(0x89, "hello") + clientFrame(0x88, closePayload(1000)),
         {{0xA, 0}, {0x8, 1000}},
         "hello"},
        {"text and fragments are passed over",
         clientFrame(0x01, "a") + clientFrame(0x80, "b") + clientFrame(0x82, "c") + clientFrame(0x89, "p")
             + clientFrame(0x88, {}),
         {{0xA, 0}, {0x8, 1000}},
         "p"},
        {"unmasked ping", clientFrame(0x89, "x", false), {{0x8, 1002}}, {}},
        {"unmasked text", clientFrame(0x81, "x", false), {{0x8, 1002}}, {}},
        {"reserved bit", clientFrame(0xC1, "x"), {{0x8, 1002}}, {}},
        {"reserved opcode", clientFrame(0x83, "x"), {{0x8, 1002}}, {}},
        {"fragmented ping", clientFrame(0x09, "x"), {{0x8, 1002}}, {}},
        {"ping over 125 bytes", clientFrame(0x89, QByteArray(126, 'p')), {{0x8, 1002}}, {}},
        {"continuation without a message", clientFrame(0x80, "x"), {{0x8, 1002}}, {}},
        {"close with a reserved code", clientFrame(0x88, closePayload(1005)), {{0x8, 1002}}, {}},
        {"message over the limit", clientFrame(0x82, QByteArray(64 * 1024 + 1, 'b')), {{0x8, 1009}}, {}},
        {"text in UTF-8, a character split between fragments",
         clientFrame(0x01, "a\xc3") + clientFrame(0x80, "\xa9\xf0\x9f\x98\x80") + clientFrame(0x89, "p")
             + clientFrame(0x88, {}),
         {{0xA, 0}, {0x8, 1000}},
         "p"},
        {"binary that is no UTF-8", clientFrame(0x82, "\xff\xfe") + clientFrame(0x88, {}), {{0x8, 1000}}, {}},
        {"text with a byte no UTF-8 has", clientFrame(0x81, "ab\xff") + clientFrame(0x89, "p"), {{0x8, 1007}}, {}},
        {"text with an overlong form", clientFrame(0x81, "\xc0\xaf"), {{0x8, 1007}}, {}},
        {"text with a surrogate", clientFrame(0x81, "\xed\xa0\x80"), {{0x8, 1007}}, {}},
        {"text past U+10FFFF", clientFrame(0x81, "\xf4\x90\x80\x80"), {{0x8, 1007}}, {}},
        {"text ending inside a character", clientFrame(0x01, "a") + clientFrame(0x80, "\xe2\x82"), {{0x8, 1007}}, {}},
        {"text frames past the allowance", clientFrame(0x81, QByteArray(100, 't')).repeated(2000), {{0x8, 1008}}, {}},
        {"empty frames past the allowance", clientFrame(0x82, {}).repeated(3000), {{0x8, 1008}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        QSslSocket *client = openRawStream();
        QByteArray back = answerUntilClosed(client, c.frames);
        QList<QPair<int, int>> seen;
        ServerFrame frame;
        QByteArray firstPayload;
        // Splits everything received into frames, recording the first payload for the pong check.
        while (takeServerFrame(&back, &frame)) {
            if (seen.isEmpty())
                firstPayload = frame.payload;
            // Non-close frames record 0, matching the expected pairs.
            seen.append({frame.opcode, frame.opcode == 0x8 ? frame.closeCode() : 0});
        }
        // Nothing may remain that is not a whole frame.
        EXPECT_TRUE(back.isEmpty());
        EXPECT_EQ(seen, c.expected);
        // Cases with {} as pong payload hold a null array and skip this check.
        if (!c.pongPayload.isNull()) {
            EXPECT_EQ(firstPayload, c.pongPayload);
        }
        // Each case must release its stream, so the next case starts from a count of 0.
        EXPECT_TRUE(QTest::qWaitFor([&] { return webSocketServerConnections() == 0; }, 30000));
    }
}

// Pings draw on the same allowance as data: a client's keep-alive pings are
// answered, a flood of them ends the stream with 1008 long before their pongs
// pile up.
TEST_F(WebEventStreamProtocolTest, PingsDrawOnTheInboundAllowance)
{
    m_bobCookie = bobCookie();
    // Opens a stream, sends the frames and returns every frame the server sent before closing.
    const auto framesBack = [&](const QByteArray &frames) {
        QSslSocket *client = openRawStream();
        QByteArray back = answerUntilClosed(client, frames);
        QList<ServerFrame> seen;
        ServerFrame frame;
        while (takeServerFrame(&back, &frame))
            seen.append(frame);
        EXPECT_TRUE(back.isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return webSocketServerConnections() == 0; }, 30000));
        return seen;
    };

    // Far more at once than any keep-alive sends in the time its allowance refills.
    const int keepAlivePings = 200;
    const QList<ServerFrame> answered =
        framesBack(clientFrame(0x89, "alive").repeated(keepAlivePings) + clientFrame(0x88, closePayload(1000)));
    // Every ping draws a pong echoing its payload, and the close draws a 1000 close: 201 frames in
    // all.
    ASSERT_EQ(answered.size(), keepAlivePings + 1);
    for (int i = 0; i < keepAlivePings; ++i) {
        EXPECT_EQ(answered.at(i).opcode, 0xA);
        EXPECT_EQ(answered.at(i).payload, "alive");
    }
    EXPECT_EQ(answered.last().opcode, 0x8);
    EXPECT_EQ(answered.last().closeCode(), 1000);

    // A flood that reads its answers: batches of frames, each closed by a
    // marked ping, the next sent when the mark's pong is back, so that the
    // server has read everything sent when it closes (a socket closed with
    // bytes unread resets, and the close could be lost).
    const struct
    {
        const char *name;
        QByteArray frame;
    } floods[] = {
        {"largest pings", clientFrame(0x89, QByteArray(125, 'p'))},
        {"empty pings", clientFrame(0x89, {})},
        {"unasked pongs", clientFrame(0x8A, QByteArray(125, 'q'))},
    };
    // Each batch is 99 flood frames and one mark ping. With at most 100 batches the flood stops at
    // 10000 frames.
    const int batchFrames = 100;
    const int maxBatches = 100;
    for (const auto &flood : floods) {
        SCOPED_TRACE(flood.name);
        LogCapture logs;
        QSslSocket *client = openRawStream();
        QByteArray bytes;
        QList<ServerFrame> back;
        int marks = 0;
        int batches = 0;
        // The stream has ended once the last frame back is a close.
        const auto ended = [&] { return !back.isEmpty() && back.last().opcode == 0x8; };
        while (batches < maxBatches && !ended()) {
            client->write(flood.frame.repeated(batchFrames - 1) + clientFrame(0x89, "mark"));
            ++batches;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    bytes += client->readAll();
                    ServerFrame frame;
                    while (takeServerFrame(&bytes, &frame)) {
                        back.append(frame);
                        // Counts only the pongs that answer a mark, whatever the flood's own pongs
                        // carry.
                        marks += frame.opcode == 0xA && frame.payload == "mark" ? 1 : 0;
                    }
                    // Waits for this batch's mark pong, or for the close that ends the flood
                    // early.
                    return marks == batches || ended();
                },
                30000));
        }
        ASSERT_TRUE(ended());
        EXPECT_EQ(back.last().closeCode(), 1008);
        // A part of the flood was answered, never the whole of it.
        EXPECT_LT(batches, maxBatches);
        EXPECT_TRUE(QTest::qWaitFor([&] { return webSocketServerConnections() == 0; }, 30000));
    }
}

// A session and a user hold a bounded number of streams; past either, the
// upgrade is refused with 429 and its text, and a stream that ends frees its place.
TEST_F(WebEventStreamProtocolTest, StreamsPerSessionAndUserAreBounded)
{
    http_request_processor_impl::WebSocketLimits limits;
    limits.maxStreamsPerSession = 2;
    limits.maxStreamsPerUser = 3;
    // A session may hold 2 streams and a user 3, low enough that a few upgrades reach both bounds.
    m_webFront->webSocketServer()->setLimits(limits);
    const QByteArray firstSession = bobCookie().toLatin1();
    // Two calls give bob two cookies, which the test uses as two sessions of one user.
    const QByteArray secondSession = bobCookie().toLatin1();
    const QByteArray alice = aliceCookie().toLatin1();

    // Upgrades a stream with the cookie and returns the client and the answer's head.
    const auto upgrade = [&](const QByteArray &cookie, QByteArray *head) {
        QSslSocket *client = connectTlsClient();
        client->write(upgradeRequest(goodHeaders("Cookie: " + cookie + "\r\n")));
        QByteArray answer;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                answer += client->readAll();
                const qsizetype end = answer.indexOf("\r\n\r\n");
                if (end < 0)
                    return false;
                // The 16 characters of "Content-Length: " are skipped and the digits up to the
                // next '\r' are read, so a length of 57 means waiting for end + 4 + 57 bytes.
                const qsizetype length = answer.indexOf("Content-Length: ");
                return length < 0
                    || answer.size()
                    >= end + 4 + answer.mid(length + 16, answer.indexOf('\r', length) - length - 16).toInt();
            },
            30000));
        *head = answer;
        return client;
    };
    const auto isOpen = [&](const QByteArray &cookie) {
        QByteArray answer;
        // The client is left open, so the stream keeps counting against the bounds.
        upgrade(cookie, &answer);
        return answer.startsWith("HTTP/1.1 101");
    };
    const auto expectRefused = [&](const QByteArray &cookie) {
        QByteArray answer;
        QSslSocket *client = upgrade(cookie, &answer);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 429 ")) << answer.toStdString();
        EXPECT_TRUE(answer.contains("\r\nConnection: close\r\n")) << answer.toStdString();
        // The refusal body is JSON with the status and the error text.
        EXPECT_EQ(QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object(),
                  (QJsonObject{{QStringLiteral("httpStatusCode"), 429},
                               {QStringLiteral("errorText"), QStringLiteral("Too many event streams")}}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return client->state() == QAbstractSocket::UnconnectedState; }, 30000));
    };

    QByteArray head;
    QSslSocket *first = upgrade(firstSession, &head);
    EXPECT_TRUE(head.startsWith("HTTP/1.1 101")) << head.toStdString();
    EXPECT_TRUE(isOpen(firstSession));
    // The first session holds its 2 streams, so a third is refused.
    expectRefused(firstSession);
    EXPECT_TRUE(isOpen(secondSession));
    // The second session has one stream, but bob now holds 3, so the user bound refuses this one.
    expectRefused(secondSession);
    EXPECT_TRUE(QTest::qWaitFor([&] { return webSocketServerConnections() == 3; }, 30000));

    // Another user is not held back; a closed stream frees its place.
    EXPECT_TRUE(isOpen(alice));
    first->write(clientFrame(0x88, closePayload(1000)));
    // Closing the first stream brings the count back to 3.
    EXPECT_TRUE(QTest::qWaitFor([&] { return webSocketServerConnections() == 3; }, 30000));
    // Bob is below his bound again, so the second session opens a stream and the count returns to
    // 4.
    EXPECT_TRUE(isOpen(secondSession));
    EXPECT_TRUE(QTest::qWaitFor([&] { return webSocketServerConnections() == 4; }, 30000));
}

} // namespace
