/*
 * Tests a multipart/form-data body reader, both on its own and inside the HTTP stream reader and
 * test server. readBody feeds a fixed byte body to HttpContentMultipartFormBodyReader, either
 * whole or in small pieces, and maps each readFrom result to a BodyOutcome. Once the reader is
 * finished, it hands the parts to a spare HttpRequestStreamReader and turns them into comparable
 * strings. StreamRun drives a full HttpRequestStreamReader and collects the requests, errors and
 * refusal status it signals. GeneratedDevice bodies, built from a head, a content length and a
 * tail, test the size and part limits, and curl and raw TCP clients test the server end to end.
 * Every test also checks what is left in the PrivateTempDir.
 */
#include "web_server_kit/http_server_core/http_request.h"
#include "web_server_kit/http_server_core/impl/http_content_multipart_form_body_reader.h"
#include "web_server_kit/http_server_core/impl/http_request_data.h"
#include "web_server_kit/http_server_core/impl/http_request_stream_reader.h"

#include "http_test_server.h"
#include "log_capture.h"
#include "multipart_test_support.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

namespace {

using http_server_core_impl::HttpContentMultipartFormBodyReader;
using http_server_core_impl::HttpRequestStreamReader;
using http_server_core_impl::MultipartBoundaryMarkers;
using multipart_test::FeedDevice;
using multipart_test::GeneratedDevice;
using multipart_test::PrivateTempDir;

// The one boundary the readers are built with, and the one readBody expects to find recorded on
// the request data.
const QByteArray kBoundary = "XyZ";

// A part as one comparable line: its headers, its parameters and its content.
QString describePart(const HttpMultipartFormPart &part)
{
    // Each header becomes "name: value", and the headers are joined by " | " inside braces.
    QStringList headers;
    for (const HttpHeader &header : part.headers.list())
        headers.append(header.name() + ": " + header.value());
    // Content-Disposition parameters become "name=value", joined by ", " inside brackets.
    QStringList parameters;
    for (const HttpHeader &parameter : part.contentDispositionParameters)
        parameters.append(parameter.name() + "=" + parameter.value());
    QByteArray content;
    // A part without a content device shows as empty content.
    if (part.content) {
        // The device is rewound before reading, so the whole content is read, and rewound again
        // afterwards so later readers also start at byte 0.
        part.content->seek(0);
        content = part.content->readAll();
        part.content->seek(0);
    }
    // Percent-encoding leaves spaces, colons and the separator characters readable but shows CR
    // and LF as %0D and %0A, so line ends inside content are visible in the expected strings.
    return "{" + headers.join(" | ") + "} [" + parameters.join(", ") + "] "
           + QString::fromLatin1(content.toPercentEncoding(" :=-|{}[]"));
}

// One line per part, in the order the reader produced them.
QStringList describeParts(const QList<HttpMultipartFormPart> &parts)
{
    QStringList lines;
    for (const HttpMultipartFormPart &part : parts)
        lines.append(describePart(part));
    return lines;
}

// Waits means every read asked for more and the reader never finished: the body stayed incomplete.
enum class BodyOutcome { Parts, Malformed, TooLarge, Waits };

struct BodyRun
{
    // Stays Waits unless a failing result or a successful finish sets it.
    BodyOutcome outcome = BodyOutcome::Waits;
    QStringList parts;
};

// The request that follows a body on the connection: the reader must leave it.
const QByteArray kNextRequest = "GET /next HTTP/1.1\r\nHost: h\r\n\r\n";

// Reads the body with the multipart reader, offered whole or in small pieces
// (one byte per read, or about 2048 reads for long bodies), with the next
// request behind it. The body's length is its size plus `missing` bytes that
// never come.
BodyRun readBody(const QByteArray &body, bool inPieces, qint64 maxLineLength = HttpLimits().maxLineSize,
                 qint64 missing = 0)
{
    // Only the feed device is read. The second device exists just so the sink stream reader can be
    // built; the sink then receives the parts through finish.
    FeedDevice device;
    FeedDevice unused;
    HttpRequestStreamReader sink(&unused, nullptr);
    // The declared length is body plus missing, so with missing = 1 the reader is told one more
    // byte will come that is never fed.
    HttpContentMultipartFormBodyReader reader{MultipartBoundaryMarkers(kBoundary, maxLineLength),
                                              body.size() + missing};
    BodyRun run;
    // When bytes are missing, the next request is left off, since its bytes would count toward the
    // unfinished body.
    const QByteArray stream = missing == 0 ? body + kNextRequest : body;
    // For example, a 100-byte stream gives 100 / 2048 = 0, raised to 1, so one byte per read; a
    // 40960-byte stream gives 20 bytes per read.
    const qsizetype step = inPieces ? qMax<qsizetype>(1, stream.size() / 2048) : stream.size();
    // Each piece is fed and then read at once, so the reader must keep its state across every
    // split point.
    for (qsizetype pos = 0; pos < stream.size(); pos += step) {
        device.feed(stream.mid(pos, step));
        const HttpContentReadResult result = reader.readFrom(&device);
        if (result == HttpContentReadResult::Malformed)
            run.outcome = BodyOutcome::Malformed;
        if (result == HttpContentReadResult::TooLarge)
            run.outcome = BodyOutcome::TooLarge;
        // Any result other than Continue returns right away, so the leftover and finish checks
        // below only run after a stream that was Continue throughout.
        if (result != HttpContentReadResult::Continue)
            return run;
    }
    // The reader must stop exactly at the declared length: the next request is still in the
    // device, byte for byte. peek does not consume it.
    if (missing == 0) {
        const QByteArray left = device.peek(device.bytesAvailable());
        EXPECT_EQ(left, kNextRequest) << "the reader took bytes past the body or left some of it";
    }
    // Only a finished reader is asked to hand its parts to the sink; an unfinished one leaves the
    // outcome at Waits.
    if (reader.isFinished()) {
        EXPECT_TRUE(reader.finish(&sink));
        run.outcome = BodyOutcome::Parts;
        run.parts = describeParts(sink.requestData()->multipartFormParts);
        EXPECT_EQ(sink.requestData()->multipartFormBoundary, QString::fromLatin1(kBoundary));
    }
    return run;
}

// The headers each end in CR LF, and the added CR LF is the empty line that ends the head;
// partBytes("", "") gives just "\r\n".
QByteArray partBytes(const QByteArray &headers, const QByteArray &content)
{
    return headers + "\r\n" + content;
}

// "--" B CR LF, the parts joined by part separators, and the close marker.
QByteArray formBody(const QList<QByteArray> &parts)
{
    // For example, formBody({"P"}) gives "--XyZ\r\nP\r\n--XyZ--\r\n". An empty list gives only the
    // opening line.
    QByteArray body = "--" + kBoundary + "\r\n";
    for (qsizetype i = 0; i < parts.size(); ++i) {
        body += parts.at(i);
        // A separator goes between parts, and the close marker follows the last one.
        body += i + 1 < parts.size() ? "\r\n--" + kBoundary + "\r\n" : "\r\n--" + kBoundary + "--\r\n";
    }
    return body;
}

// A single header line ending in CR LF; partBytes adds the blank line after it.
const QByteArray kFieldHeaders = "Content-Disposition: form-data; name=\"field\"\r\n";
const QByteArray kFileHeaders =
    "Content-Disposition: form-data; name=\"file\"; filename=\"a b.txt\"\r\nContent-Type: text/plain\r\n";

// One table row: the body, the outcome expected both whole and in pieces, and the describePart
// lines of its parts.
struct BodyCase
{
    const char *name;
    QByteArray body;
    BodyOutcome outcome;
    QStringList parts;
    // Bytes of the body still to come.
    qint64 missing = 0;
};

QList<BodyCase> bodyCases()
{
    // Content full of CRs, line ends, dashes and lines that begin like the boundary but differ in
    // the next byte; all of it must come back unchanged as content.
    const QByteArray tricky = "a\r\nb\r\n--c\r\n-\r\n--\r\n--Xy\r\n--XyZx\r\n--XyZ-x\r\n--XyZ--x\r\n--XyZ \tx"
                              "\r\n--XyZ\rx\r\n--XyZ--\rx\r\r";
    // Encoded the same way describePart encodes content, so the expected line can be compared
    // directly.
    const QString trickyText = QString::fromLatin1(tricky.toPercentEncoding(" :=-|{}[]"));
    // Rows with missing = 1 declare one byte more than they give, so the reader must wait. Rows
    // without it end at exactly their length, so a cut body is Malformed instead. The body cut
    // before its last LF is one example: it is expected to be Waits with one byte missing and
    // Malformed without. Bytes after the close marker but within the length, even a full request,
    // count as epilogue and are dropped.
    return {
        {"text field and file part",
         formBody({partBytes(kFieldHeaders, "value"), partBytes(kFileHeaders, "line 1\r\nline 2\r\n")}),
         BodyOutcome::Parts,
         {"{Content-Disposition: form-data; name=\"field\"} [name=field] value",
          "{Content-Disposition: form-data; name=\"file\"; filename=\"a b.txt\" | Content-Type: text/plain} "
          "[name=file, filename=a b.txt] line 1%0D%0Aline 2%0D%0A"}},
        {"CR LF and near-markers stay content",
         formBody({partBytes(kFieldHeaders, tricky)}),
         BodyOutcome::Parts,
         {"{Content-Disposition: form-data; name=\"field\"} [name=field] " + trickyText}},
        {"transport padding after the boundary",
         "--XyZ \t\r\n" + kFieldHeaders + "\r\none\r\n--XyZ  \r\n" + kFieldHeaders + "\r\ntwo\r\n--XyZ-- \t\r\n",
         BodyOutcome::Parts,
         {"{Content-Disposition: form-data; name=\"field\"} [name=field] one",
          "{Content-Disposition: form-data; name=\"field\"} [name=field] two"}},
        {"part without headers or content", formBody({partBytes("", "")}), BodyOutcome::Parts, {"{} [] "}},
        // The CR LF that ends a part's head also starts the marker after it.
        {"part that ends right after its empty head", "--XyZ\r\n\r\n--XyZ--\r\n", BodyOutcome::Parts, {"{} [] "}},
        {"part that ends right after its head",
         "--XyZ\r\n" + kFieldHeaders + "\r\n--XyZ--\r\n",
         BodyOutcome::Parts,
         {"{Content-Disposition: form-data; name=\"field\"} [name=field] "}},
        {"parts that end after their heads, then one with content",
         "--XyZ\r\n\r\n--XyZ \t\r\n" + kFieldHeaders + "\r\n--XyZ\r\n" + kFieldHeaders + "\r\nv\r\n--XyZ--\r\n",
         BodyOutcome::Parts,
         {"{} [] ", "{Content-Disposition: form-data; name=\"field\"} [name=field] ",
          "{Content-Disposition: form-data; name=\"field\"} [name=field] v"}},
        {"content that starts like a marker stays content",
         formBody({partBytes(kFieldHeaders, "--XyZx\r\n--XyZ-x--XyZ--x")}),
         BodyOutcome::Parts,
         {"{Content-Disposition: form-data; name=\"field\"} [name=field] --XyZx%0D%0A--XyZ-x--XyZ--x"}},
        {"part that ends after its head, close marker without its line feed",
         "--XyZ\r\n\r\n--XyZ--\r",
         BodyOutcome::Waits,
         {},
         1},
        {"parameters split by the simple rule",
         formBody({partBytes("Content-Disposition: form-data; name=\"a;b\"; filename=\"x=y.txt\"\r\n", "v")}),
         BodyOutcome::Parts,
         {"{Content-Disposition: form-data; name=\"a;b\"; filename=\"x=y.txt\"} [name=a] v"}},
        {"form without parts", "--XyZ--\r\n", BodyOutcome::Malformed, {}},
        {"form without parts, before its line end", "--XyZ--", BodyOutcome::Malformed, {}},
        {"preamble, before its line end", "hello", BodyOutcome::Malformed, {}},
        {"first line, before its line end", "--XyZ \t\r", BodyOutcome::Waits, {}, 1},
        {"preamble before the first line",
         "hello\r\n" + formBody({partBytes(kFieldHeaders, "v")}),
         BodyOutcome::Malformed,
         {}},
        {"another boundary", "--Other\r\n" + kFieldHeaders + "\r\nv\r\n--Other--\r\n", BodyOutcome::Malformed, {}},
        {"text after the first boundary",
         "--XyZx\r\n" + kFieldHeaders + "\r\nv\r\n--XyZ--\r\n",
         BodyOutcome::Malformed,
         {}},
        {"part header without colon",
         formBody({partBytes(kFieldHeaders, "v"), partBytes("NoColon\r\n", "w")}),
         BodyOutcome::Malformed,
         {}},
        {"first line over the line limit", "--XyZ" + QByteArray(32768, ' ') + "\r\n", BodyOutcome::TooLarge, {}},
        {"part separator padding over the line limit",
         "--XyZ\r\n" + kFieldHeaders + "\r\nv\r\n--XyZ" + QByteArray(32768, '\t') + "\r\n",
         BodyOutcome::TooLarge,
         {}},
        {"part header block over the limit",
         "--XyZ\r\n" + kFieldHeaders + "X-Long: " + QByteArray(32760, 'h') + "\r\n\r\nv\r\n--XyZ--\r\n",
         BodyOutcome::TooLarge,
         {}},
        {"close marker without its line feed",
         formBody({partBytes(kFieldHeaders, "v")}).chopped(1),
         BodyOutcome::Waits,
         {},
         1},
        {"boundary and padding, then nothing yet",
         "--XyZ\r\n" + kFieldHeaders + "\r\nv\r\n--XyZ-- ",
         BodyOutcome::Waits,
         {},
         1},
        // The body's length says where it ends; the close delimiter needs no
        // line end there, and what follows the line end is dropped.
        {"close delimiter ending the body without a line end",
         formBody({partBytes(kFieldHeaders, "v")}).chopped(2),
         BodyOutcome::Parts,
         {"{Content-Disposition: form-data; name=\"field\"} [name=field] v"}},
        {"close delimiter and padding ending the body",
         "--XyZ\r\n" + kFieldHeaders + "\r\nv\r\n--XyZ-- \t",
         BodyOutcome::Parts,
         {"{Content-Disposition: form-data; name=\"field\"} [name=field] v"}},
        {"part that ends after its head, close delimiter ending the body",
         "--XyZ\r\n\r\n--XyZ--",
         BodyOutcome::Parts,
         {"{} [] "}},
        {"epilogue holding a request",
         formBody({partBytes(kFieldHeaders, "v")}) + "POST /smuggled HTTP/1.1\r\nHost: h\r\n\r\n",
         BodyOutcome::Parts,
         {"{Content-Disposition: form-data; name=\"field\"} [name=field] v"}},
        {"epilogue holding delimiters, after padding",
         "--XyZ\r\n" + kFieldHeaders + "\r\nv\r\n--XyZ-- \r\n\r\n--XyZ\r\nX: y\r\n\r\nw\r\n--XyZ--\r\n",
         BodyOutcome::Parts,
         {"{Content-Disposition: form-data; name=\"field\"} [name=field] v"}},
        {"epilogue of a part that ends after its head", "--XyZ\r\n\r\n--XyZ--\r\nbye", BodyOutcome::Parts, {"{} [] "}},
        {"body ending inside the first line", "--XyZ", BodyOutcome::Malformed, {}},
        {"body ending inside a part's head", "--XyZ\r\n" + kFieldHeaders, BodyOutcome::Malformed, {}},
        {"body ending right after a part's head", "--XyZ\r\n" + kFieldHeaders + "\r\n", BodyOutcome::Malformed, {}},
        {"body ending inside content", "--XyZ\r\n" + kFieldHeaders + "\r\nval", BodyOutcome::Malformed, {}},
        {"body ending after a part separator",
         "--XyZ\r\n" + kFieldHeaders + "\r\nv\r\n--XyZ\r\n",
         BodyOutcome::Malformed,
         {}},
        {"body ending with a delimiter that does not close",
         "--XyZ\r\n" + kFieldHeaders + "\r\nv\r\n--XyZ \t",
         BodyOutcome::Malformed,
         {}},
        {"body ending with a lone CR after the close delimiter",
         formBody({partBytes(kFieldHeaders, "v")}).chopped(1),
         BodyOutcome::Malformed,
         {}},
        {"body ending with text after the close delimiter",
         "--XyZ\r\n" + kFieldHeaders + "\r\nv\r\n--XyZ--x",
         BodyOutcome::Malformed,
         {}},
    };
}

} // namespace

// Every row runs whole and in pieces, so each outcome must hold wherever the reads split the body.
TEST(HttpMultipartBodyTest, BodyCasesWholeAndInPieces)
{
    // Its files() lists what is left in the watched temporary directory; the test stops at once if
    // it is not valid.
    PrivateTempDir temp;
    ASSERT_TRUE(temp.isValid());
    for (const BodyCase &row : bodyCases()) {
        for (const bool inPieces : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (inPieces ? " (in pieces)" : " (whole)"));
            // Uses the default line limit, and passes on the row's missing byte count.
            const BodyRun run = readBody(row.body, inPieces, HttpLimits().maxLineSize, row.missing);
            EXPECT_EQ(run.outcome, row.outcome);
            EXPECT_EQ(run.parts, row.parts);
            // The reader and sink are destroyed when readBody returns, so any files backing part
            // content must be gone by then.
            EXPECT_EQ(temp.files(), QStringList()) << "temporary files left behind";
        }
    }
}

// A lowered line limit holds for the first line, part header lines and
// blocks, and the padding of delimiter lines.
TEST(HttpMultipartBodyTest, LoweredLineLimit)
{
    // Every row here runs with a line limit of 64 bytes and no missing bytes.
    PrivateTempDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray field = "Content-Disposition: form-data; name=\"f\"\r\n"; // 43 bytes
    // The close line "--XyZ--" plus 55 spaces is 62 bytes, 64 with its CR LF, and is accepted. The
    // separator "--XyZ" plus 58 spaces is 63 bytes, 65 with its CR LF, and is refused. The first
    // line of 5 + 60 bytes and the header line of 3 + 60 bytes are also over the limit.
    const QList<BodyCase> cases = {
        {"lines within the limit",
         formBody({partBytes(field, "v")}),
         BodyOutcome::Parts,
         {"{Content-Disposition: form-data; name=\"f\"} [name=f] v"}},
        {"first line over the limit", "--XyZ" + QByteArray(60, ' ') + "\r\n", BodyOutcome::TooLarge, {}},
        {"part header line over the limit",
         formBody({partBytes("X: " + QByteArray(60, 'h') + "\r\n", "v")}),
         BodyOutcome::TooLarge,
         {}},
        {"part header block over the limit",
         formBody({partBytes(field + "X: " + QByteArray(16, 'h') + "\r\n", "v")}),
         BodyOutcome::TooLarge,
         {}},
        {"separator padding over the limit",
         "--XyZ\r\n" + partBytes(field, "v") + "\r\n--XyZ" + QByteArray(60, '\t') + "\r\n",
         BodyOutcome::TooLarge,
         {}},
        {"close marker padding at the limit",
         "--XyZ\r\n" + partBytes(field, "v") + "\r\n--XyZ--" + QByteArray(55, ' ') + "\r\n",
         BodyOutcome::Parts,
         {"{Content-Disposition: form-data; name=\"f\"} [name=f] v"}},
        // The same bounds for a marker that follows a part's head at once.
        {"close marker right after a head, padding at the limit",
         "--XyZ\r\n" + field + "\r\n--XyZ--" + QByteArray(55, ' ') + "\r\n",
         BodyOutcome::Parts,
         {"{Content-Disposition: form-data; name=\"f\"} [name=f] "}},
        {"separator right after a head, padding over the limit",
         "--XyZ\r\n" + field + "\r\n--XyZ" + QByteArray(58, ' ') + "\r\n",
         BodyOutcome::TooLarge,
         {}},
    };
    // The same checks as the default-limit table, with the lowered limit passed to readBody.
    for (const BodyCase &row : cases) {
        for (const bool inPieces : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (inPieces ? " (in pieces)" : " (whole)"));
            const BodyRun run = readBody(row.body, inPieces, 64);
            EXPECT_EQ(run.outcome, row.outcome);
            EXPECT_EQ(run.parts, row.parts);
            EXPECT_EQ(temp.files(), QStringList()) << "temporary files left behind";
        }
    }
}

namespace {

// Collects what a stream reader over a feed device makes of a byte stream.
struct StreamRun
{
    // Declared before the reader, so it already exists when the reader is built over it.
    FeedDevice device;
    HttpRequestStreamReader reader{&device, nullptr};
    // Takes ownership of each request the reader hands on; clearing the vector deletes them and,
    // with them, their part files.
    std::vector<std::unique_ptr<HttpRequest>> requests;
    // Counts error signals.
    int errors = 0;
    // The status a head was refused with, when its body is not read.
    int refusal = 0;

    StreamRun()
    {
        // Read each time a head is ready, so it holds the refusal status of the last head.
        QObject::connect(&reader, &HttpRequestStreamReader::requestHeadReady,
                         [this](HttpRequest *) { refusal = reader.refusalStatus(); });
        // The raw pointer from the signal is wrapped at once, so the run owns the request.
        QObject::connect(&reader, &HttpRequestStreamReader::httpRequestReady,
                         [this](HttpRequest *request) { requests.emplace_back(request); });
        QObject::connect(&reader, &HttpRequestStreamReader::error, [this] { ++errors; });
    }

    // Feeds bytes and then lets queued events run, so any request parsing the reader has scheduled
    // is done before the caller checks the results.
    void feedAndSettle(const QByteArray &bytes)
    {
        device.feed(bytes);
        // Follow-up requests are parsed from zero-delay timers.
        for (int turn = 0; turn < 4; ++turn)
            QCoreApplication::sendPostedEvents();
        QTest::qWait(0);
    }
};

// The Content-Length is taken from bodySize, so the head declares exactly the body that follows.
QByteArray multipartHead(const QByteArray &boundary, qint64 bodySize)
{
    return "POST /upload HTTP/1.1\r\nHost: h\r\nContent-Type: multipart/form-data; boundary=" + boundary
        + "\r\nContent-Length: " + QByteArray::number(bodySize) + "\r\n\r\n";
}

} // namespace

// Split into two reads at every position, the stream still gives the form and
// then the request after it: the body's length ends the form wherever it is
// cut, whether its close delimiter has a line end, and with an epilogue that
// holds a request, which is dropped with the body.
TEST(HttpMultipartBodyTest, SplitAtEveryByteStillEndsTheForm)
{
    // Files are counted below while the request is alive and again after it is deleted.
    PrivateTempDir temp;
    // Both parts carry CR LF and marker-like bytes in their content; the second ends in "--X" and
    // a lone CR just before its delimiter.
    const QByteArray form = formBody({partBytes(kFieldHeaders, "va\r\nlue"), partBytes(kFileHeaders, "\r\n--X\r")});
    const QStringList expectedParts = {
        "{Content-Disposition: form-data; name=\"field\"} [name=field] va%0D%0Alue",
        "{Content-Disposition: form-data; name=\"file\"; filename=\"a b.txt\" | Content-Type: text/plain} "
        "[name=file, filename=a b.txt] %0D%0A--X%0D"};
    // Three bodies: with the close line end, without it (length ends the form), and with an
    // epilogue request counted in the length.
    const struct
    {
        const char *name;
        QByteArray body;
    } bodies[] = {
        {"close delimiter with its line end", form},
        {"close delimiter without a line end", form.chopped(2)},
        {"epilogue holding a request", form + "GET /smuggled HTTP/1.1\r\nHost: h\r\n\r\n"},
    };
    for (const auto &body : bodies) {
        // The Content-Length covers the epilogue, so a request inside it is body, and only /next
        // follows as a request.
        const QByteArray stream = multipartHead(kBoundary, body.body.size()) + body.body + kNextRequest;
        // Every split from 1 to size - 1 starts a fresh StreamRun with two feeds.
        for (qsizetype split = 1; split < stream.size(); ++split) {
            SCOPED_TRACE(std::string(body.name) + ", split at " + std::to_string(split));
            StreamRun run;
            run.feedAndSettle(stream.left(split));
            run.feedAndSettle(stream.mid(split));
            // Exactly the form request and the /next request; a third would mean bytes of the body
            // were parsed as a request.
            ASSERT_EQ(run.requests.size(), 2u);
            EXPECT_EQ(run.errors, 0);
            const HttpRequest &request = *run.requests.at(0);
            EXPECT_EQ(request.method().value(), HttpRequestMethod::Post);
            EXPECT_EQ(request.multipartFormBoundary(), QStringLiteral("XyZ"));
            // Form content goes into the parts, leaving the plain body empty.
            EXPECT_TRUE(request.body().isEmpty());
            EXPECT_EQ(describeParts(request.multipartFormParts()), expectedParts);
            EXPECT_EQ(run.requests.at(1)->path(), QStringLiteral("/next"));
            // One file for each of the two parts while the request is alive.
            EXPECT_EQ(temp.files().size(), 2);
            run.requests.clear();
            // Deleting the request removes its files.
            EXPECT_EQ(temp.files(), QStringList()) << "the request's files outlive it";
        }
    }
}

// A form head whose body holds no part is settled from what the head and the
// first bytes say: a body announced empty or a form that is no form goes on
// as a request without parts (its route answers it), a body that cannot start
// a form is answered 400, and a form whose length the head does not give
// plainly is refused from its head and not read.
TEST(HttpMultipartBodyTest, FormsWithoutAPartAreSettledAtOnce)
{
    PrivateTempDir temp;
    // The three ways a form head is settled: handed on without parts, answered with an error, or
    // refused from its head with its body left unread.
    enum class Outcome { RequestWithoutParts, Refused, NotRead };
    const QByteArray formType = "Content-Type: multipart/form-data; boundary=XyZ\r\n";
    const struct
    {
        const char *name;
        QByteArray headers;
        QByteArray body;
        Outcome outcome;
        // The failure status for Refused rows or the refusal status for NotRead rows; 0 where no
        // status is checked.
        int status;
    } cases[] = {
        {"empty body", formType + "Content-Length: 0\r\n", "", Outcome::RequestWithoutParts, 0},
        {"CR LF only", formType + "Content-Length: 2\r\n", "\r\n", Outcome::Refused, 400},
        {"lone closing delimiter", formType + "Content-Length: 9\r\n", "--XyZ--\r\n", Outcome::Refused, 400},
        {"missing boundary", "Content-Type: multipart/form-data\r\nContent-Length: 9\r\n", "--XyZ--\r\n",
         Outcome::RequestWithoutParts, 0},
        {"no Content-Length", formType, "--XyZ\r\n\r\n--XyZ--\r\n", Outcome::NotRead, 411},
        {"Content-Length not a number", formType + "Content-Length: 2x\r\n", "--XyZ\r\n\r\n--XyZ--\r\n",
         Outcome::NotRead, 400},
        {"two Content-Lengths", formType + "Content-Length: 18\r\nContent-Length: 19\r\n", "--XyZ\r\n\r\n--XyZ--\r\n",
         Outcome::NotRead, 400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StreamRun run;
        // Head, body and next request arrive in one feed.
        run.feedAndSettle("POST /upload HTTP/1.1\r\nHost: h\r\n" + c.headers + "\r\n" + c.body + kNextRequest);
        switch (c.outcome) {
        // The body stays the plain request body, no parts are made, and the next request is still
        // parsed after it.
        case Outcome::RequestWithoutParts:
            EXPECT_EQ(run.errors, 0);
            ASSERT_EQ(run.requests.size(), 2u);
            EXPECT_TRUE(run.requests.at(0)->multipartFormParts().isEmpty());
            EXPECT_EQ(run.requests.at(0)->body(), c.body);
            EXPECT_EQ(run.requests.at(1)->path(), QStringLiteral("/next"));
            break;
        // One error signal, no request handed on, and the reader's failure status is the expected
        // answer.
        case Outcome::Refused:
            EXPECT_EQ(run.errors, 1);
            EXPECT_TRUE(run.requests.empty());
            EXPECT_EQ(run.reader.failureStatus(), c.status);
            break;
        // Refused from its head: no error, no request, and the reader stops, so neither the body
        // nor the next request is read.
        case Outcome::NotRead:
            EXPECT_EQ(run.errors, 0);
            EXPECT_EQ(run.refusal, c.status);
            EXPECT_TRUE(run.requests.empty());
            EXPECT_TRUE(run.reader.isStopped());
            break;
        }
        EXPECT_EQ(temp.files(), QStringList());
    }
}

// The stream reader discards a failed form at once, files included.
TEST(HttpMultipartBodyTest, FailedFormLeavesNoFileBehind)
{
    // The head declares 200000 bytes, but only the head of a file part and 100000 content bytes
    // are sent, enough for the part to be backed by a file.
    PrivateTempDir temp;
    StreamRun run;
    run.feedAndSettle(multipartHead(kBoundary, 200000) + "--XyZ\r\n" + kFileHeaders + "\r\n" + QByteArray(100000, 'x'));
    EXPECT_EQ(temp.files().size(), 1);
    // A part header line without a colon fails the form before its declared length is reached; its
    // file must go at once.
    run.feedAndSettle("\r\n--XyZ\r\nNoColon\r\n\r\n");
    EXPECT_EQ(run.errors, 1);
    EXPECT_TRUE(run.requests.empty());
    EXPECT_EQ(temp.files(), QStringList());
}

namespace {

// Reads the whole generated device in one readFrom call, with the device's total as the declared
// length and the default line limit.
BodyRun readGenerated(GeneratedDevice *device)
{
    FeedDevice unused;
    HttpRequestStreamReader sink(&unused, nullptr);
    BodyRun run;
    // No line limit is given here, so the reader uses the MultipartBoundaryMarkers default.
    HttpContentMultipartFormBodyReader reader{MultipartBoundaryMarkers(kBoundary), device->total()};
    const HttpContentReadResult result = reader.readFrom(device);
    if (result == HttpContentReadResult::TooLarge)
        run.outcome = BodyOutcome::TooLarge;
    else if (result == HttpContentReadResult::Malformed)
        run.outcome = BodyOutcome::Malformed;
    else if (reader.isFinished() && reader.finish(&sink)) {
        run.outcome = BodyOutcome::Parts;
        for (const HttpMultipartFormPart &part : sink.requestData()->multipartFormParts)
            run.parts.append(QString::number(part.content ? part.content->size() : -1));
    }
    return run;
}

} // namespace

// The size limit applies to the whole body, markers and headers included, not just to content.
TEST(HttpMultipartBodyTest, BodySizeLimitCountsEveryByte)
{
    PrivateTempDir temp;
    const QByteArray head = "--XyZ\r\n" + kFileHeaders + "\r\n";
    // Eleven bytes: CR LF, "--XyZ--" and CR LF.
    const QByteArray tail = "\r\n--XyZ--\r\n";
    const qint64 limit = HttpContentMultipartFormBodyReader::kMaxBodySize;
    // Content sized so that head + content + tail equals kMaxBodySize exactly.
    const qint64 atLimit = limit - head.size() - tail.size();

    GeneratedDevice fits(head, atLimit, tail);
    const BodyRun accepted = readGenerated(&fits);
    EXPECT_EQ(accepted.outcome, BodyOutcome::Parts);
    EXPECT_EQ(accepted.parts, QStringList{QString::number(atLimit)});
    EXPECT_EQ(temp.files(), QStringList());

    // One content byte more brings the body to kMaxBodySize + 1.
    GeneratedDevice over(head, atLimit + 1, tail);
    const BodyRun refused = readGenerated(&over);
    EXPECT_EQ(refused.outcome, BodyOutcome::TooLarge);
    EXPECT_EQ(temp.files(), QStringList());
    // Refused on reaching the limit, not after reading the rest.
    EXPECT_LT(over.produced(), limit + 2 * 1048576);

    // A body four times the limit is refused just as early.
    GeneratedDevice huge(head, 4 * limit, tail);
    EXPECT_EQ(readGenerated(&huge).outcome, BodyOutcome::TooLarge);
    EXPECT_LT(huge.produced(), limit + 2 * 1048576);
    EXPECT_EQ(temp.files(), QStringList());
}

TEST(HttpMultipartBodyTest, PartCountLimit)
{
    PrivateTempDir temp;
    const int limit = HttpContentMultipartFormBodyReader::kMaxParts;
    // kMaxParts identical field parts.
    const QList<QByteArray> parts(limit, partBytes(kFieldHeaders, "v"));

    // Zero content bytes and an empty tail, so the device yields just the given form.
    GeneratedDevice fits(formBody(parts), 0, QByteArray());
    const BodyRun accepted = readGenerated(&fits);
    EXPECT_EQ(accepted.outcome, BodyOutcome::Parts);
    EXPECT_EQ(accepted.parts.size(), limit);
    EXPECT_EQ(temp.files(), QStringList());

    // The 1001st part is refused as soon as it is announced.
    QByteArray tooMany = formBody(parts).chopped(4) + "\r\n";
    // The declared length is only these bytes.
    GeneratedDevice over(tooMany, 0, QByteArray());
    EXPECT_EQ(readGenerated(&over).outcome, BodyOutcome::TooLarge);
    EXPECT_EQ(temp.files(), QStringList());
}

namespace {

// Content with many CRs, line ends and dashes, the places a marker could start.
QByteArray trickyContent(qsizetype size)
{
    QByteArray content(size, '\0');
    // A fixed seed, so the same content comes back on every run.
    QRandomGenerator random(53);
    const char alphabet[] = "\r\n-XyZab";
    // bounded(8) gives 0 to 7, so only the eight listed characters are used and never the
    // terminating NUL.
    for (char &byte : content)
        byte = alphabet[random.bounded(8)];
    return content;
}

} // namespace

// curl as the client: a text field and a file part of several megabytes.
TEST(HttpMultipartBodyTest, CurlUploadOverTcp)
{
    // The upload source lives in its own QTemporaryDir, apart from the watched one.
    PrivateTempDir temp;
    QTemporaryDir sourceDir;
    // Seventeen bytes over 3 MiB, so the size is not a round multiple.
    const QByteArray content = trickyContent(3 * 1024 * 1024 + 17);
    const QString sourcePath = sourceDir.filePath(QStringLiteral("upload.bin"));
    QFile source(sourcePath);
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    ASSERT_EQ(source.write(content), content.size());
    source.close();

    QStringList seen;
    QList<QByteArray> contents;
    // Records each part's parameters and content, then how many files exist while the request is
    // being handled.
    http_test::TestServer server([&](HttpRequestContext *context) {
        for (const HttpMultipartFormPart &part : context->request()->multipartFormParts()) {
            QStringList parameters;
            for (const HttpHeader &parameter : part.contentDispositionParameters)
                parameters.append(parameter.name() + "=" + parameter.value());
            seen.append(parameters.join(QLatin1Char(',')));
            // The part's content is read from its current position.
            contents.append(part.content->readAll());
        }
        seen.append(QString::number(temp.files().size()) + " files");
        context->response()->send("done");
    });

    // The test stops if curl is not on the path.
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    ASSERT_FALSE(curl.isEmpty()) << "curl is not installed";
    QProcess process;
    // An empty Expect header stops curl from waiting for 100-continue, and each -F adds a
    // multipart field; @ uploads the file's bytes.
    process.start(curl, {QStringLiteral("-sS"), QStringLiteral("-H"), QStringLiteral("Expect:"), QStringLiteral("-F"),
                         QStringLiteral("note=hello world"), QStringLiteral("-F"),
                         QStringLiteral("file=@") + sourcePath,
                         QStringLiteral("http://127.0.0.1:%1/upload").arg(server.port())});
    // Waits for curl to exit within the test's wait time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, http_test::kWaitMs));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.readAllStandardOutput(), "done");
    // Both parts, in order, and both backed by files while they are handled.
    EXPECT_EQ(seen, (QStringList{"name=note", "name=file,filename=upload.bin", "2 files"}));
    ASSERT_EQ(contents.size(), 2);
    EXPECT_EQ(contents.at(0), "hello world");
    // Compared with == so that a failure prints only the size, not megabytes of content.
    EXPECT_TRUE(contents.at(1) == content) << "file part differs, size " << contents.at(1).size();
    // Files are removed once the request is done, which may be after curl exits, so the check
    // waits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return temp.files().isEmpty(); }, http_test::kWaitMs));
}

// A client that goes away in the middle of a part, or sends a broken part
// after a good one, leaves nothing in the temporary directory.
TEST(HttpMultipartBodyTest, UploadsCutShortOverTcpLeaveNoFiles)
{
    // Log lines are captured so the error message can be counted at the end.
    PrivateTempDir temp;
    LogCapture logs;
    http_test::TestServer server;
    // The head declares 1000000 bytes, but only the head of a file part and 300000 content bytes
    // are sent.
    const QByteArray start =
        multipartHead(kBoundary, 1000000) + "--XyZ\r\n" + kFileHeaders + "\r\n" + QByteArray(300000, 'x');

    {
        // The client is destroyed at the end of this block, after its socket is aborted.
        http_test::RawClient client(server.port());
        ASSERT_TRUE(client.isConnected());
        client.send(start);
        // The connection is cut only after the part's file exists, so it is cut in the middle of a
        // part.
        ASSERT_TRUE(QTest::qWaitFor([&] { return temp.files().size() == 1; }, http_test::kWaitMs));
        // Aborting drops the connection without a clean close.
        client.socket()->abort();
    }
    // The server must remove the file once the connection is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return temp.files().isEmpty(); }, http_test::kWaitMs));

    http_test::RawClient broken(server.port());
    ASSERT_TRUE(broken.isConnected());
    // A good field part follows the file content, then a part header without a colon, all well
    // short of the declared length.
    broken.send(start + "\r\n--XyZ\r\n" + kFieldHeaders + "\r\nok\r\n--XyZ\r\nNoColon\r\n\r\n");
    // The head was handed on, so the broken form is answered; nothing after it is read.
    http_test::RawResponse response;
    ASSERT_TRUE(broken.readResponse(&response));
    EXPECT_EQ(response.status, 400);
    // The answer closes the connection.
    EXPECT_EQ(response.header("Connection"), "close");
    QByteArray rest;
    // Nothing more is sent after the 400 answer, and the server closes the connection.
    EXPECT_TRUE(broken.waitForClose(&rest));
    EXPECT_TRUE(rest.isEmpty());
    // A failed form must not be logged as a stream reader error.
    EXPECT_EQ(logs.count(QStringLiteral("HttpRequestStreamReader error occurred.")), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return temp.files().isEmpty(); }, http_test::kWaitMs));
    // Once the request is answered, the server keeps no request contexts.
    EXPECT_TRUE(server.contexts().isEmpty());
}
