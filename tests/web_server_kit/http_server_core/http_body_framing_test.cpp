// Request bodies as HTTP/1.1 clients send them: by Content-Length on any
// method, chunked transfer coding, multipart forms and "Expect: 100-continue".
#include "http_test_server.h"
#include "log_capture.h"

#include "web_server_kit/http_server_core/impl/http_content_chunked_body_reader.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include <gtest/gtest.h>

namespace http_body_framing_test {

using http_test::RawClient;
using http_test::RawResponse;
using http_test::TestServer;

// Log text counted below: a decoded framing, or one the kit answers for after the head, must not
// produce it.
const QString kFramingReaderError = QStringLiteral("HttpRequestStreamReader error occurred.");

// Answers with the method, the path and the body it received, and the
// content of each form part in brackets.
void echo(HttpRequestContext *context)
{
    const HttpRequest *request = context->request();
    QByteArray parts;
    // Null part content shows as empty brackets; for a form the plain body is empty, giving e.g.
    // "Post /form [abc][]".
    for (const HttpMultipartFormPart &part : request->multipartFormParts())
        parts += '[' + (part.content ? part.content->readAll() : QByteArray()) + ']';
    // The method name is capitalised as in the expected echoes; a bodiless GET echoes as "Get
    // /next " with its trailing space.
    context->response()->send(request->method().name().toUtf8() + ' ' + request->path().toUtf8() + ' '
                              + request->body() + parts);
}

QByteArray chunkedHead(const QByteArray &method, const QByteArray &extraHeaders = QByteArray())
{
    // Ends with the blank line that closes the head, so callers append the chunked body;
    // extraHeaders must carry their own CRLF.
    return method + " /c HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n" + extraHeaders + "\r\n";
}

// Decoded: every request reaches the handler. Answered: the application sees the head and the kit
// answers for the body. Refused: the kit answers from the head alone.
enum class FramingOutcome { Decoded, Answered, Refused };

struct FramingCase
{
    const char *name;
    QByteArray bytes;
    FramingOutcome outcome;
    // Decoded: the echo of each request in order. Answered, Refused: the status.
    QList<QByteArray> echoes;
    // Stays 0 for Decoded rows.
    int status = 0;
};

// A form request whose Content-Length covers the body.
QByteArray form(const QByteArray &body)
{
    // Content-Length is body.size(); bytes a caller appends after form() lie outside the body, as
    // in the row cut short by its length.
    return "POST /form HTTP/1.1\r\nHost: h\r\nContent-Type: multipart/form-data; boundary=b\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The body limit is 12 bytes, 80 for /form.
QList<FramingCase> framingCases()
{
    // Follows every framing: its echo shows the body ended exactly where it should; its absence
    // after an error shows the connection stopped reading.
    const QByteArray next = "GET /next HTTP/1.1\r\nHost: h\r\n\r\n";
    // In the Options row the 3-byte body is "GET", so DELETE starts the next request and its
    // 12-byte body is "GET / HTTP/1". Thirteen bytes, or a 20-digit length, pass the 12-byte limit
    // and get 413; a hex or doubled length gets 400, a typed body with no length 411. In the
    // chunked rows "00A" is 10, matching ten digits; two 8-byte chunks total 16 and one D chunk is
    // 13, both over 12. The form epilogue's GET is never echoed.
    return {
        {"a Get body framed by its length",
         "GET /c HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhello" + next,
         FramingOutcome::Decoded,
         {"Get /c hello", "Get /next "}},
        {"Options and Delete bodies that look like requests",
         "OPTIONS /c HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\n\r\nGETDELETE /c HTTP/1.1\r\nHost: "
         "h\r\nContent-Length: 12\r\n\r\n"
         "GET / HTTP/1"
             + next,
         FramingOutcome::Decoded,
         {"Options /c GET", "Delete /c GET / HTTP/1", "Get /next "}},
        {"a Get body past the limit",
         "GET /c HTTP/1.1\r\nHost: h\r\nContent-Length: 13\r\n\r\nGET / HTTP/1." + next,
         FramingOutcome::Answered,
         {},
         413},
        {"a length past any number",
         "GET /c HTTP/1.1\r\nHost: h\r\nContent-Length: 99999999999999999999\r\n\r\n" + next,
         FramingOutcome::Answered,
         {},
         413},
        {"a typed body without a length",
         "POST /c HTTP/1.1\r\nHost: h\r\nContent-Type: application/json\r\n\r\n{}" + next,
         FramingOutcome::Refused,
         {},
         411},
        {"a length that is not a number",
         "PUT /c HTTP/1.1\r\nHost: h\r\nContent-Length: 0x5\r\n\r\nhello" + next,
         FramingOutcome::Refused,
         {},
         400},
        {"a Get with two lengths",
         "GET /c HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd" + next,
         FramingOutcome::Refused,
         {},
         400},
        {"multipart form",
         form("--b\r\n\r\nabc\r\n--b\r\n\r\n\r\n--b--\r\n") + next,
         FramingOutcome::Decoded,
         {"Post /form [abc][]", "Get /next "}},
        {"multipart form without a line end after its close delimiter",
         form("--b\r\n\r\nabc\r\n--b--") + next,
         FramingOutcome::Decoded,
         {"Post /form [abc]", "Get /next "}},
        {"multipart form with a request in its epilogue",
         form("--b\r\n\r\nabc\r\n--b--\r\nGET /smuggled HTTP/1.1\r\nHost: h\r\n\r\n") + next,
         FramingOutcome::Decoded,
         {"Post /form [abc]", "Get /next "}},
        {"multipart form past the limit",
         form("--b\r\n\r\n" + QByteArray(100, 'x') + "\r\n--b--\r\n") + next,
         FramingOutcome::Answered,
         {},
         413},
        {"multipart form with a preamble",
         form("hello\r\n--b\r\n\r\nabc\r\n--b--\r\n") + next,
         FramingOutcome::Answered,
         {},
         400},
        {"multipart part header without colon",
         form("--b\r\nNoColon\r\n\r\nabc\r\n--b--\r\n") + next,
         FramingOutcome::Answered,
         {},
         400},
        {"multipart form cut short by its length",
         form("--b\r\n\r\nabc") + "\r\n--b--\r\n" + next,
         FramingOutcome::Answered,
         {},
         400},
        {"multipart form without a length",
         "POST /form HTTP/1.1\r\nHost: h\r\nContent-Type: multipart/form-data; boundary=b\r\n\r\n"
         "--b\r\n\r\nabc\r\n--b--\r\n"
             + next,
         FramingOutcome::Refused,
         {},
         411},
        {"chunks with extensions and trailers",
         chunkedHead("POST") + "5;name=v\r\nhello\r\n6 ; x\r\n world\r\n0\r\nX-Trailer: t\r\n\r\n" + next,
         FramingOutcome::Decoded,
         {"Post /c hello world", "Get /next "}},
        {"upper-case hex and leading zeros",
         chunkedHead("PUT") + "00A\r\n0123456789\r\n0000\r\n\r\n" + next,
         FramingOutcome::Decoded,
         {"Put /c 0123456789", "Get /next "}},
        {"empty body", chunkedHead("POST") + "0\r\n\r\n" + next, FramingOutcome::Decoded, {"Post /c ", "Get /next "}},
        {"any case of the coding",
         "POST /c HTTP/1.1\r\nHost: h\r\ntransfer-encoding: Chunked\r\n\r\n1\r\nx\r\n0\r\n\r\n",
         FramingOutcome::Decoded,
         {"Post /c x"}},
        {"a Get body is passed over",
         chunkedHead("GET") + "3\r\nabc\r\n0\r\n\r\n" + next,
         FramingOutcome::Decoded,
         {"Get /c abc", "Get /next "}},
        {"size not hexadecimal",
         chunkedHead("POST") + "5x\r\nhello\r\n0\r\n\r\n" + next,
         FramingOutcome::Answered,
         {},
         400},
        {"empty size line", chunkedHead("POST") + "\r\n" + next, FramingOutcome::Answered, {}, 400},
        {"data longer than its size",
         chunkedHead("POST") + "3\r\nabcd\r\n0\r\n\r\n" + next,
         FramingOutcome::Answered,
         {},
         400},
        {"size line without CR", chunkedHead("POST") + "3\nabc\r\n0\r\n\r\n" + next, FramingOutcome::Answered, {}, 400},
        {"size past any body",
         chunkedHead("POST") + "FFFFFFFFFFFFFFFFFFFFFFFF\r\n" + next,
         FramingOutcome::Answered,
         {},
         413},
        {"chunks past the body limit",
         chunkedHead("POST") + "8\r\n12345678\r\n8\r\n12345678\r\n0\r\n\r\n" + next,
         FramingOutcome::Answered,
         {},
         413},
        {"one chunk past the body limit",
         chunkedHead("POST") + "D\r\n1234567890123\r\n0\r\n\r\n" + next,
         FramingOutcome::Answered,
         {},
         413},
        {"trailer without colon",
         chunkedHead("POST") + "1\r\nx\r\n0\r\nnot a trailer\r\n\r\n" + next,
         FramingOutcome::Answered,
         {},
         400},
        {"coding other than chunked",
         "POST /c HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: gzip, chunked\r\n\r\n1\r\nx\r\n0\r\n\r\n" + next,
         FramingOutcome::Refused,
         {},
         501},
        {"chunked beside Content-Length",
         "POST /c HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n0\r\n\r\n" + next,
         FramingOutcome::Refused,
         {},
         400},
        {"chunked multipart form",
         chunkedHead("POST", "Content-Type: multipart/form-data; boundary=b\r\n") + "4\r\n--b-\r\n0\r\n\r\n" + next,
         FramingOutcome::Refused,
         {},
         411},
    };
}

// A chunked body whose framing costs more than its bounds, with the same limits.
QList<FramingCase> costlyFramingCases()
{
    const QByteArray next = "GET /next HTTP/1.1\r\nHost: h\r\n\r\n";
    // A one-byte chunk whose extension is 1001 bytes with its ";": five make 5005 bytes, past the
    // 4096 the next test finds as the bound, while the 5 data bytes fit every size limit.
    const QByteArray oneByteWithExtension = "1;" + QByteArray(1000, 'e') + "\r\nx\r\n";
    return {
        {"extensions past their bound in all",
         chunkedHead("POST") + oneByteWithExtension.repeated(5) + "0\r\n\r\n" + next,
         FramingOutcome::Answered,
         {},
         413},
    };
}

// Every framing is either decoded exactly, or answered with the connection
// closed; its bytes never become a request, nor does what follows a refused one.
TEST(HttpBodyFramingTest, BodiesAreDecodedOrAnswered)
{
    // Every case also runs with its input split at every byte.
    for (const bool slowly : {false, true}) {
        for (const FramingCase &row : framingCases() + costlyFramingCases()) {
            SCOPED_TRACE(std::string(row.name) + (slowly ? ", one byte at a time" : ""));
            LogCapture logs;
            // A fresh server and log capture per case, so heads, contexts and log counts belong to
            // this case alone.
            TestServer server(echo);
            HttpLimits limits;
            // 80 bytes for every request; the head handler lowers it to 12 except on /form.
            limits.maxBodySize = 80;
            // A body refused from its head is never read, so the connection closes.
            limits.maxDroppedBodySize = 0;
            server.server()->setLimits(limits);
            server.setHeadHandler([](HttpRequestContext *context) {
                if (context->request()->path() != "/form")
                    context->setMaxBodySize(12);
            });
            RawClient client(server.port());
            ASSERT_TRUE(client.isConnected());
            if (slowly)
                client.sendSlowly(row.bytes);
            else
                client.send(row.bytes);
            switch (row.outcome) {
            case FramingOutcome::Decoded: {
                for (const QByteArray &expected : row.echoes) {
                    RawResponse response;
                    ASSERT_TRUE(client.readResponse(&response));
                    EXPECT_EQ(response.body, expected);
                }
                // Still open 20 ms after the last echo: a decoded framing never closes the
                // connection.
                EXPECT_TRUE(client.staysOpen(20));
                // One context per echo: no body bytes were taken for an extra request.
                EXPECT_EQ(server.contexts().size(), row.echoes.size());
                EXPECT_EQ(logs.count(kFramingReaderError), 0);
                break;
            }
            case FramingOutcome::Answered:
            case FramingOutcome::Refused: {
                RawResponse response;
                ASSERT_TRUE(client.readResponse(&response));
                EXPECT_EQ(response.status, row.status);
                // After the error status the kit closes, and nothing follows it: the trailing
                // /next request never gets an answer.
                EXPECT_EQ(response.header("Connection"), "close");
                QByteArray rest;
                EXPECT_TRUE(client.waitForClose(&rest));
                EXPECT_TRUE(rest.isEmpty());
                if (row.outcome == FramingOutcome::Answered) {
                    // The application saw the head; the kit answers for the body it could not read.
                    EXPECT_EQ(server.heads(), 1);
                    EXPECT_EQ(logs.count(kFramingReaderError), 0);
                } else {
                    // Neither the refused request nor what followed it reached the application.
                    EXPECT_EQ(server.heads(), 0);
                }
                // In both outcomes no request reached the handler.
                EXPECT_TRUE(server.contexts().isEmpty());
                break;
            }
            }
        }
    }
}

// What a chunked body's framing may cost beside its data, at the edges of its
// bounds: extensions in all, and the number of chunks against the data they carry.
TEST(HttpBodyFramingTest, ChunkFramingIsBoundedByTheData)
{
    using Reader = http_server_core_impl::HttpContentChunkedBodyReader;
    // count copies of one chunk: hex size, extension, CRLF, size data bytes, CRLF; chunks(2, 1) is
    // "1\r\nd\r\n1\r\nd\r\n".
    const auto chunks = [](qint64 count, qint64 size, const QByteArray &extension = {}) {
        return (QByteArray::number(size, 16) + extension + "\r\n" + QByteArray(size, 'd') + "\r\n").repeated(count);
    };
    const QByteArray end = "0\r\n\r\n";
    // Extensions of 1000 bytes each, ";" included.
    const QByteArray extension = ';' + QByteArray(999, 'e');
    // The last one-byte chunk allowed: 1024 free, one more per 64 bytes before it.
    const qint64 oneByteChunks = 1040;
    // Four 1000-byte extensions plus one of 96 make 4096 bytes and pass; 97 bytes in the fifth, as
    // extension text, white space or on the last chunk, give TooLarge. In the last row 64 KiB of
    // data raise the allowance to 1024 + 65536 / 64 = 2048 chunks, above the 2002 used.
    const struct
    {
        const char *name;
        QByteArray body;
        HttpContentReadResult result;
        qint64 decodedSize;
    } cases[] = {
        {"extensions up to their bound", chunks(4, 1, extension) + chunks(1, 1, ';' + QByteArray(95, 'e')) + end,
         HttpContentReadResult::Continue, 5},
        {"one extension byte past it", chunks(4, 1, extension) + chunks(1, 1, ';' + QByteArray(96, 'e')) + end,
         HttpContentReadResult::TooLarge, 0},
        {"white space after the size counts", chunks(4, 1, extension) + chunks(1, 1, QByteArray(97, ' ')) + end,
         HttpContentReadResult::TooLarge, 0},
        {"extensions on the last chunk count", chunks(4, 1, extension) + "0;" + QByteArray(96, 'e') + "\r\n\r\n",
         HttpContentReadResult::TooLarge, 0},
        {"one-byte chunks up to their bound", chunks(oneByteChunks, 1) + end, HttpContentReadResult::Continue,
         oneByteChunks},
        {"one more one-byte chunk", chunks(oneByteChunks + 1, 1) + end, HttpContentReadResult::TooLarge, 0},
        {"many chunks carrying their average", chunks(5000, Reader::kMinAverageChunkBytes) + end,
         HttpContentReadResult::Continue, 5000 * Reader::kMinAverageChunkBytes},
        {"a few large chunks, then small ones", chunks(2, 32 * 1024) + chunks(2000, 1) + end,
         HttpContentReadResult::Continue, 64 * 1024 + 2000},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        QBuffer device;
        device.setData(row.body);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        // A fresh reader per row, fed the whole body in one readFrom call.
        Reader reader(1024 * 1024);
        const HttpContentReadResult result = reader.readFrom(&device);
        EXPECT_EQ(result, row.result);
        // Only a body read in full has its decoded size checked; TooLarge rows check the result
        // alone.
        if (row.result == HttpContentReadResult::Continue) {
            EXPECT_TRUE(reader.isFinished());
            EXPECT_EQ(reader.body().size(), row.decodedSize);
        }
    }
}

// A chunked body the kit cannot read is answered after the responses owed
// before it, and only once, even when the application still holds its context.
TEST(HttpBodyFramingTest, UnreadableChunkedBodyIsAnsweredInTurn)
{
    const struct
    {
        const char *name;
        QByteArray body;
        int status;
    } cases[] = {
        {"past the body limit", "D\r\n1234567890123\r\n0\r\n\r\n", 413},
        {"broken chunk syntax", "3\r\nabcd\r\n0\r\n\r\n", 400},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // Answers 300 ms later, so /slow is still owed when the bad body arrives; the QPointer
        // drops the answer if the context is gone by then.
        TestServer server([](HttpRequestContext *context) {
            QPointer<HttpRequestContext> later(context);
            QTimer::singleShot(300, [later] {
                if (later)
                    later->response()->send("slow");
            });
        });
        QPointer<HttpRequestContext> held;
        // Keeps the /c context to try a late answer after the kit has answered it.
        server.setHeadHandler([&held](HttpRequestContext *context) {
            if (context->request()->path() == "/c")
                held = context;
        });
        HttpLimits limits;
        limits.maxBodySize = 12;
        server.server()->setLimits(limits);
        RawClient client(server.port());
        // One write for both requests, so the /c body is read while /slow is still unanswered.
        client.send("GET /slow HTTP/1.1\r\nHost: h\r\n\r\n" + chunkedHead("POST") + row.body);

        RawResponse response;
        ASSERT_TRUE(client.readResponse(&response));
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, "slow");
        // The error answer comes only after the owed 200.
        ASSERT_TRUE(client.readResponse(&response));
        EXPECT_EQ(response.status, row.status);
        EXPECT_EQ(response.header("Connection"), "close");
        // A late answer from the application goes nowhere.
        if (held) {
            held->response()->setStatusCode(200);
            held->response()->send("late");
        }
        QByteArray rest;
        EXPECT_TRUE(client.waitForClose(&rest));
        EXPECT_TRUE(rest.isEmpty());
        // Only /slow reached the handler.
        EXPECT_EQ(server.contexts().size(), 1);
    }
}

// A client that waits for "100 Continue" gets it as soon as the body is
// going to be read, and only then; a client refused from the head gets the
// final answer instead, and the connection closes since the body may never come.
TEST(HttpBodyFramingTest, ExpectContinueIsAnsweredAtOnce)
{
    TestServer server(echo);
    // Denies from the head, before any body is read.
    server.setHeadHandler([](HttpRequestContext *context) {
        if (context->request()->path() == "/deny") {
            context->response()->setStatusCode(403);
            context->response()->send("no");
        }
    });
    const QByteArray expect = "Expect: 100-continue\r\n";

    RawClient client(server.port());
    // Head only: the body is sent once the 100 has come.
    client.send("POST /up HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n" + expect + "\r\n");
    // 25 bytes is the length of "HTTP/1.1 100 Continue\r\n\r\n"; a closed connection also ends the
    // wait, and the check below then fails.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.buffer().size() >= 25 || !client.staysOpen(1); },
                                http_test::kWaitMs));
    EXPECT_EQ(client.buffer(), "HTTP/1.1 100 Continue\r\n\r\n");
    // The interim response is removed before the final one is read.
    client.buffer().clear();
    client.send("hello");
    RawResponse response;
    ASSERT_TRUE(client.readResponse(&response));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "Post /up hello");

    // A chunked body too; and behind a response still owed, the 100 waits its turn.
    server.setHandler([](HttpRequestContext *context) {
        if (context->request()->path() != "/slow") {
            echo(context);
            return;
        }
        QPointer<HttpRequestContext> later(context);
        QTimer::singleShot(300, [later] {
            if (later)
                later->response()->send("slow");
        });
    });
    // /slow is owed for 300 ms, so the slow response must be read before the 100 shows up.
    client.send("GET /slow HTTP/1.1\r\nHost: h\r\n\r\n" + chunkedHead("POST", expect));
    RawResponse slow;
    ASSERT_TRUE(client.readResponse(&slow));
    EXPECT_EQ(slow.body, "slow");
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.buffer().size() >= 25 || !client.staysOpen(1); },
                                http_test::kWaitMs));
    EXPECT_EQ(client.buffer(), "HTTP/1.1 100 Continue\r\n\r\n");
    client.buffer().clear();
    // A 2-byte chunk carrying "ok", then the last chunk.
    client.send("2\r\nok\r\n0\r\n\r\n");
    ASSERT_TRUE(client.readResponse(&response));
    EXPECT_EQ(response.body, "Post /c ok");
    EXPECT_TRUE(client.staysOpen(20));

    // No body announced, or HTTP/1.0: nothing to continue.
    client.send("POST /none HTTP/1.1\r\nHost: h\r\n" + expect + "\r\n");
    ASSERT_TRUE(client.readResponse(&response));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "Post /none ");

    // A new connection, since the refusal closes its own.
    RawClient refused(server.port());
    refused.send("POST /deny HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n" + expect + "\r\n");
    ASSERT_TRUE(refused.readResponse(&response));
    EXPECT_EQ(response.status, 403);
    // Closed right after the 403, with no further bytes.
    EXPECT_EQ(response.header("Connection"), "close");
    QByteArray rest;
    EXPECT_TRUE(refused.waitForClose(&rest));
    EXPECT_TRUE(rest.isEmpty());
}

// curl sends a body over 1 MiB only after "100 Continue" (or its own wait).
TEST(HttpBodyFramingTest, CurlUploadIsToldToContinue)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("upload.bin");
    // 2 MiB, above the 1 MiB past which curl waits for the 100.
    const QByteArray data(2 * 1024 * 1024, 'u');
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    TestServer server([](HttpRequestContext *context) {
        // Answers with the body length, so the output shows whether every byte arrived.
        context->response()->send(QByteArray::number(context->request()->body().size()));
    });
    // -T uploads the file with PUT; --verbose writes the received status lines, prefixed "< ", to
    // stderr, where the 100 Continue line is looked for.
    QProcess curl;
    // A long wait of curl's own: the upload cannot pass without the server's word.
    curl.start("curl", {"--silent", "--show-error", "--verbose", "--max-time", "60", "--expect100-timeout", "50",
                        "-T", fileName, QString("http://127.0.0.1:%1/up").arg(server.port())});
    // 70 s covers curl's own 60 s limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return curl.state() == QProcess::NotRunning; }, 70000));
    const QByteArray trace = curl.readAllStandardError();
    EXPECT_EQ(curl.exitCode(), 0) << trace.toStdString();
    EXPECT_EQ(curl.readAllStandardOutput(), QByteArray::number(data.size()));
    EXPECT_TRUE(trace.contains("< HTTP/1.1 100 Continue")) << trace.toStdString();
}

} // namespace http_body_framing_test
