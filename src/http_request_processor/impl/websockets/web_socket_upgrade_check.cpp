/*
 * Parses an upgrade request head that is already in memory, using the server's request-line and
 * header readers over a buffer, and builds the raw HTTP answer for a refusal. refusalStatus checks
 * the request line first and then the headers, and returns at the first step that fails, so the
 * headers of a head with a bad request line are never judged. refusal accepts any status, and only
 * 426 adds the headers naming the supported version.
 */
#include "http_request_processor/impl/websockets/web_socket_upgrade_check.h"

#include "http_request_processor/impl/json_response.h"
#include "web_server_kit/http_server_core/http_headers.h"
#include "web_server_kit/http_server_core/http_response_status_code.h"
#include "web_server_kit/http_server_core/impl/http_content_headers_reader.h"
#include "web_server_kit/http_server_core/impl/http_content_request_line_reader.h"

#include <QtCore/QBuffer>
#include <QtCore/QJsonDocument>

namespace http_request_processor_impl {

namespace web_socket_upgrade_check_util {

// Names are compared without regard to case, so "host" and "HOST" both count toward the single
// Host allowed. A presence test alone could not tell one header from a repeated one.
int countHeaders(const HttpHeaders &headers, const QString &name)
{
    int count = 0;
    for (const HttpHeader &header : headers.list()) {
        if (header.name().compare(name, Qt::CaseInsensitive) == 0) {
            ++count;
        }
    }
    return count;
}

// A key passes only when it is exactly 24 Latin-1 characters ending in "==" and strict decoding
// yields 16 bytes. For example, a 24-character key ending in "A=" fails the suffix test before any
// decoding is tried.
bool isKey(const QString &value)
{
    // 16 bytes in base64 are 22 characters and "==".
    const QByteArray text = value.toLatin1();
    if (text.size() != 24 || !text.endsWith("==")) {
        return false;
    }
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.size() == 16;
}

} // namespace web_socket_upgrade_check_util

int WebSocketUpgradeCheck::refusalStatus(const QByteArray &head)
{
    using namespace web_socket_upgrade_check_util;
    // The buffer lets the device-based readers parse bytes held in memory. If the buffer cannot be
    // opened, the head is refused with 400.
    QBuffer buffer;
    buffer.setData(head);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return 400;
    }
    http_server_core_impl::HttpContentRequestLineReader requestLine;
    // A result other than Continue, or a line left unfinished, means the reader stopped. A status
    // the reader supplies is kept; otherwise 400 covers the case, such as a head that ends too
    // soon.
    if (requestLine.readFrom(&buffer) != HttpContentReadResult::Continue || !requestLine.isFinished()) {
        return requestLine.failureStatus() != 0 ? requestLine.failureStatus() : 400;
    }
    // Only a GET over exactly "HTTP/1.1" may upgrade, so a POST, or a GET over "HTTP/1.0", gets
    // 400.
    if (!(requestLine.method() == HttpRequestMethod::Get) || requestLine.version() != QStringLiteral("HTTP/1.1")) {
        return 400;
    }
    http_server_core_impl::HttpContentHeadersReader headersReader;
    // The header reader goes on from where the request-line reader left the buffer, so the order
    // of these two reads matters.
    if (headersReader.readFrom(&buffer) != HttpContentReadResult::Continue || !headersReader.isFinished()) {
        return headersReader.failureStatus() != 0 ? headersReader.failureStatus() : 400;
    }
    const HttpHeaders headers = headersReader.takeHeaders();
    // The checks stop at the first miss. Sec-WebSocket-Key is counted before it is read, so two
    // keys give 400 instead of one copy being validated.
    if (countHeaders(headers, QStringLiteral("Host")) != 1
        || !headers.hasToken(QStringLiteral("Upgrade"), QStringLiteral("websocket"))
        || !headers.hasToken(QStringLiteral("Connection"), QStringLiteral("upgrade"))
        || countHeaders(headers, QStringLiteral("Sec-WebSocket-Key")) != 1
        || !isKey(headers.header(QStringLiteral("Sec-WebSocket-Key")))) {
        return 400;
    }
    const QString versionName = QStringLiteral("Sec-WebSocket-Version");
    // A missing or repeated version header is malformed and gets 400. Only a single header naming
    // another version, for example "Sec-WebSocket-Version: 8", gets 426.
    if (countHeaders(headers, versionName) != 1) {
        return 400;
    }
    if (headers.header(versionName) != QLatin1String(kVersion)) {
        return 426;
    }
    return 0;
}

QByteArray WebSocketUpgradeCheck::refusal(int status, const QString &errorText)
{
    QByteArray answer = "HTTP/1.1 " + HttpResponseStatusCode(status).toString().toLatin1() + "\r\n";
    // Only 426 names the supported version and Upgrade, so the client learns which version to
    // retry with.
    if (status == 426) {
        answer += "Sec-WebSocket-Version: " + QByteArray(kVersion) + "\r\nUpgrade: websocket\r\n";
    }
    QByteArray body;
    // With no error text, the body stays empty: Content-Length is then 0 and no Content-Type is
    // sent.
    if (!errorText.isEmpty()) {
        body = QJsonDocument(JsonResponse(HttpResponseStatusCode(status), errorText).toJsonObject())
                   .toJson(QJsonDocument::Indented);
        answer += "Content-Type: application/json\r\n";
    }
    // Connection: close is always sent. Content-Length is the byte count of the indented JSON, so
    // the client can read the whole body before the socket closes.
    answer += "Connection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    return answer;
}

} // namespace http_request_processor_impl
