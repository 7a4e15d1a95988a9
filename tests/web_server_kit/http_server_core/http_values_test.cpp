/*
 * Unit tests for the HTTP value types of the server kit: header lists, cookies, request targets,
 * method names, status reason phrases and response bodies. Each test builds a value directly, with
 * no socket, and compares its rendered text or parsed parts against fixed tables. HttpResponse is
 * checked both as a header container and as an object whose responseReady signal fires as its body
 * is set or sent. LogCapture records the critical messages logged for out-of-range status codes
 * and for a body device that fails to open.
 */
#include "web_server_kit/http_server_core/http_cookie.h"
#include "web_server_kit/http_server_core/http_headers.h"
#include "web_server_kit/http_server_core/http_request.h"
#include "web_server_kit/http_server_core/http_request_method.h"
#include "web_server_kit/http_server_core/http_response.h"
#include "web_server_kit/http_server_core/http_response_status_code.h"

#include "log_capture.h"

#include <QtCore/QDateTime>
#include <QtCore/QBuffer>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Renders each header through HttpHeader::toString, so both the order and the name's stored
// spelling can be compared as one list.
QStringList headerLines(const HttpHeaders &headers)
{
    QStringList lines;
    for (const HttpHeader &header : headers.list())
        lines.append(header.toString());
    return lines;
}

} // namespace

TEST(HttpHeadersTest, SetAddReplaceAndRemoveKeepOrderAndIgnoreNameCase)
{
    // A fresh response starts at status 200 with a Connection header already present, so every
    // later expected list starts with that line.
    HttpResponse response;
    EXPECT_EQ(response.statusCode().value(), 200);
    EXPECT_EQ(headerLines(response.headers()), QStringList{"Connection: keep-alive"});

    HttpHeaders &headers = response.headers();
    // setHeader finds an existing name without regard to case. The second setHeader replaces the
    // value at the earlier position but takes the new spelling of the name, while addHeader always
    // appends another line.
    headers.setHeader("content-type", "text/plain");
    headers.addHeader("X-Multi", "1");
    headers.setHeader("Content-Type", "application/json");
    headers.addHeader("x-multi", "2");
    EXPECT_EQ(headerLines(headers),
              (QStringList{"Connection: keep-alive", "X-Multi: 1", "Content-Type: application/json", "x-multi: 2"}));
    // header() returns the first match, so "1" wins over the later "2". An absent name gives a
    // null string, not an empty one.
    EXPECT_EQ(headers.header("X-MULTI"), "1");
    EXPECT_TRUE(headers.header("Absent").isNull());
    EXPECT_FALSE(headers.hasHeader("Absent"));

    // Setting a name that occurs twice drops both earlier lines and appends a single new line at
    // the end, as the expected list shows.
    headers.setHeader("X-Multi", "3");
    EXPECT_EQ(headerLines(headers), (QStringList{"Connection: keep-alive", "Content-Type: application/json", "X-Multi: 3"}));
    headers.removeHeader("x-MULTI");
    // Every line, the last included, ends in CRLF, and no blank line is added after the block.
    EXPECT_EQ(headers.toByteArray(), "Connection: keep-alive\r\nContent-Type: application/json\r\n");

    // Each cookie becomes its own Set-Cookie header, appended after the two existing lines rather
    // than joined into one.
    response.addCookie(HttpCookie("a", "1"));
    response.addCookie(HttpCookie("b", "2"));
    EXPECT_EQ(headerLines(headers).mid(2), (QStringList{"Set-Cookie: a=1;", "Set-Cookie: b=2;"}));
}

TEST(HttpHeadersTest, ContentLengthAndMultipartBoundary)
{
    // Absent, empty and non-numeric values all give -1, while a negative number is returned as
    // parsed. A caller therefore cannot tell "-5" from a missing header only by checking for a
    // negative result.
    const struct
    {
        const char *contentLength;
        qint64 expected;
    } lengths[] = {{nullptr, -1}, {"", -1}, {"abc", -1}, {"0", 0}, {"209715200", 209715200}, {"-5", -5}};
    for (const auto &row : lengths) {
        HttpHeaders headers;
        if (row.contentLength)
            headers.addHeader("content-length", row.contentLength);
        EXPECT_EQ(headers.contentLength(), row.expected) << (row.contentLength ? row.contentLength : "absent");
    }

    // A boundary is returned only for the multipart/form-data media type, matched without regard
    // to case. Quotes stay part of the value, and a missing or empty parameter gives a null array.
    const struct
    {
        const char *contentType;
        QByteArray boundary;
    } types[] = {{"multipart/form-data; boundary=XyZ", "XyZ"},
                 {"Multipart/Form-Data; boundary=\"q\"", "\"q\""},
                 {"multipart/form-data", QByteArray()},
                 {"multipart/form-data;", QByteArray()},
                 {"text/plain; boundary=XyZ", QByteArray()}};
    for (const auto &row : types) {
        HttpHeaders headers;
        headers.addHeader("Content-Type", row.contentType);
        EXPECT_EQ(headers.multipartFormBoundary(), row.boundary) << row.contentType;
        // In every row, isMultipartForm must agree with whether a boundary was found.
        EXPECT_EQ(headers.isMultipartForm(), !row.boundary.isEmpty()) << row.contentType;
    }
}

TEST(HttpCookieTest, SetCookieText)
{
    // A default cookie renders as an empty string rather than a bare "=;".
    EXPECT_EQ(HttpCookie().toString(), QString());

    HttpCookie session("KestroUserSessionId", "00ff");
    session.setPath("/api/v1");
    session.setSecure(true);
    session.setHttpOnly(true);
    session.setSameSite("Strict");
    // Attributes follow the pair in a fixed order, each ending in a semicolon, the last included.
    // The next cookie shows the full order with every attribute set.
    EXPECT_EQ(session.toString(), "KestroUserSessionId=00ff;Path=/api/v1;Secure;HttpOnly;SameSite=Strict;");

    HttpCookie all("n", "v");
    all.setPath("/");
    // The UTC time renders in the GMT form with a weekday name.
    all.setExpires(QDateTime(QDate(2026, 3, 1), QTime(7, 8, 9), Qt::UTC));
    all.setDomain("example.org");
    all.setMaxAge(3600);
    all.setSecure(true);
    all.setHttpOnly(true);
    all.setSameSite("Lax");
    EXPECT_EQ(all.toString(), "n=v;Path=/;Expires=Sun, 01 Mar 2026 07:08:09 GMT;Domain=example.org;Max-Age=3600;"
                              "Secure;HttpOnly;SameSite=Lax;");
}

TEST(HttpRequestTest, PathQueryItemsAndCookies)
{
    HttpHeaders headers;
    // The first Cookie header mixes valid and malformed pairs: "b=2=3" and the bare "c" are
    // dropped, and " d = 4 " is trimmed to d=4. The second Cookie header, with e=5, adds nothing
    // to the parsed cookies.
    headers.addHeader("cookie", "a=1; b=2=3; c; ;d = 4 ");
    headers.addHeader("Cookie", "e=5");
    const HttpRequest request(nullptr, HttpRequestMethod::Get, "/a?b=1&c=x+y%20z&d&Limit=%C3%A9&b=2", headers);
    // path() stops at the '?', while uri() keeps the target exactly as given.
    EXPECT_EQ(request.path(), "/a");
    EXPECT_EQ(request.uri(), "/a?b=1&c=x+y%20z&d&Limit=%C3%A9&b=2");

    QStringList items;
    for (const HttpQueryItem &item : request.queryItems())
        items.append(item.name() + "=" + item.value());
    // Values are percent-decoded and '+' becomes a space. Items keep their order and their
    // duplicates, and the bare "d" with no '=' is left out.
    EXPECT_EQ(items, (QStringList{"b=1", "c=x y z", QString::fromUtf8("Limit=\xc3\xa9"), "b=2"}));
    // queryItem returns the first of two "b" items, and query names match case-sensitively, unlike
    // header names.
    EXPECT_EQ(request.queryItem("b").value(), "1");
    EXPECT_TRUE(request.hasQueryItem("Limit"));
    EXPECT_FALSE(request.hasQueryItem("limit"));
    EXPECT_TRUE(request.queryItem("d").isNull());

    QStringList cookies;
    for (const HttpCookie &cookie : request.cookies())
        cookies.append(cookie.name() + "=" + cookie.value());
    EXPECT_EQ(cookies, (QStringList{"a=1", "d=4"}));
    EXPECT_EQ(request.cookie("a").value(), "1");
    EXPECT_TRUE(request.cookie("b").isNull());
    EXPECT_TRUE(request.cookie("e").isNull());

    const struct
    {
        const char *target;
        const char *path;
        int items;
    } targets[] = {{"/a??b=1", "/a", 0}, {"/a?b=1?c=2", "/a", 1}, {"/p%20q?", "/p%20q", 0}, {"?x=1", "", 1}};
    for (const auto &row : targets) {
        const HttpRequest parsed(nullptr, HttpRequestMethod::Get, row.target, HttpHeaders());
        EXPECT_EQ(parsed.path(), row.path) << row.target;
        EXPECT_EQ(parsed.queryItems().size(), row.items) << row.target;
    }
}

TEST(HttpRequestMethodTest, NamesMatchIgnoringCase)
{
    const struct
    {
        const char *word;
        bool known;
        HttpRequestMethod::Value method;
    } rows[] = {{"GET", true, HttpRequestMethod::Get},       {"get", true, HttpRequestMethod::Get},
                {"hEaD", true, HttpRequestMethod::Head},     {"PATCH", true, HttpRequestMethod::Patch},
                {"options", true, HttpRequestMethod::Options}, {"FETCH", false, HttpRequestMethod::Get},
                {"", false, HttpRequestMethod::Get},         {"GETS", false, HttpRequestMethod::Get}};
    for (const auto &row : rows) {
        // The method starts as Trace so that a successful parse visibly overwrites it. For unknown
        // words, the table's method column is not checked.
        HttpRequestMethod method(HttpRequestMethod::Trace);
        EXPECT_EQ(HttpRequestMethod::fromString(row.word, &method), row.known) << row.word;
        if (row.known) {
            EXPECT_EQ(method, row.method) << row.word;
        }
    }
    // name() gives the enumerator's capitalised spelling, not the upper-case wire form.
    EXPECT_EQ(HttpRequestMethod(HttpRequestMethod::Delete).name(), "Delete");
}

TEST(HttpResponseStatusCodeTest, ReasonPhrases)
{
    // Codes without a phrase of their own fall back to the name of their hundred range: 150 gives
    // "Informational", 299 "Success", 418 "Client-Error". None of these rows may log anything.
    const struct
    {
        int code;
        const char *phrase;
    } rows[] = {{100, "Continue"},
                {150, "Informational"},
                {200, "OK"},
                {206, "Partial Content"},
                {299, "Success"},
                {306, "Redirection"},
                {307, "Temporary Redirect"},
                {404, "Not Found"},
                {416, "Requested range not satisfiable"},
                {418, "Client-Error"},
                {429, "Too Many Requests"},
                {505, "HTTP Version not supported"},
                {599, "Server-Error"}};
    LogCapture logs;
    for (const auto &row : rows)
        EXPECT_EQ(HttpResponseStatusCode(row.code).reasonPhrase(), row.phrase) << row.code;
    EXPECT_TRUE(logs.entries().isEmpty());

    // Codes outside 100 to 599 render as their bare number and log exactly one critical message
    // carrying the value.
    for (const int code : {600, 99, -1}) {
        logs.clear();
        EXPECT_EQ(HttpResponseStatusCode(code).reasonPhrase(), QString::number(code));
        EXPECT_EQ(logs.count("Unexpected m_value: " + QString::number(code)), 1);
        EXPECT_TRUE(logs.contains(QtCriticalMsg, "Unexpected m_value:"));
    }
    HttpResponse response;
    // The status line uses HTTP/1.1 and the same phrase lookup, so 418 shows the range fallback.
    response.setStatusCode(418);
    EXPECT_EQ(response.statusLine(), "HTTP/1.1 418 Client-Error");
}

TEST(HttpResponseTest, ReleasingTheResponse)
{
    HttpResponse response;
    // The spy counts responseReady. It stays at zero for a byte-array body and for a null device,
    // rises for a device that fails to open, and rises again on send.
    QSignalSpy ready(&response, &HttpResponse::responseReady);

    response.setMessageBody(QByteArray("abc"));
    EXPECT_EQ(ready.count(), 0);
    ASSERT_NE(response.messageBody(), nullptr);
    // A byte-array body is read back from the start through a device.
    EXPECT_EQ(response.messageBody()->readAll(), "abc");

    // A null device is passed through the QIODevice overload. The response still has a body
    // afterwards and emits nothing.
    response.setMessageBody(static_cast<QIODevice *>(nullptr));
    EXPECT_EQ(ready.count(), 0);
    EXPECT_NE(response.messageBody(), nullptr);

    LogCapture logs;
    auto *closed = new QBuffer();
    // The response logs a failure for this unopened QBuffer, drops to no body and signals once.
    // The test deletes the buffer itself afterwards.
    response.setMessageBody(closed);
    EXPECT_EQ(ready.count(), 1);
    EXPECT_EQ(response.messageBody(), nullptr);
    EXPECT_EQ(logs.count("Failed to set QIODevice for Read/Write"), 1);
    delete closed;

    // send both sets the body and emits responseReady, taking the count from one to two.
    response.send("{}");
    EXPECT_EQ(ready.count(), 2);
    EXPECT_EQ(response.messageBody()->readAll(), "{}");
}

TEST(HttpResponseTest, TheBodySharesTheBytesItIsGivenInsteadOfCopyingThem)
{
    HttpResponse response;
    // The pointer check proves send keeps the implicitly shared array rather than deep-copying 4
    // MiB. The buffer is left at position 0, so the whole body reads back.
    const QByteArray bytes(4 * 1024 * 1024, 'x');
    response.send(bytes);
    auto *buffer = qobject_cast<QBuffer *>(response.messageBody());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->data().constData(), bytes.constData());
    EXPECT_EQ(buffer->size(), bytes.size());
    EXPECT_EQ(buffer->pos(), 0);
    EXPECT_EQ(buffer->readAll(), bytes);
}
