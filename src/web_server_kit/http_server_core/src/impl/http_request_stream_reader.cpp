/*
 * Turns a device's bytes into requests by passing them through three stage readers in turn: a
 * request-line reader, a headers reader, then a body reader chosen from the method and headers.
 * The pieces each stage yields build up in m_data until the body is finished; then an HttpRequest
 * is built from them, m_data and the stage reader are replaced by fresh ones, and the request is
 * emitted. A single-shot timer limits how long a head may take: it starts with the head's first
 * byte and stops when the headers are done or on reset. Read errors, unusable body framing and
 * head time-outs all go through fail().
 */
#include "web_server_kit/http_server_core/src/impl/http_request_stream_reader.h"

#include "web_server_kit/http_server_core/src/http_request.h"
#include "web_server_kit/http_server_core/src/impl/http_content_defined_size_body_reader.h"
#include "web_server_kit/http_server_core/src/impl/http_content_headers_reader.h"
#include "web_server_kit/http_server_core/src/impl/http_content_multipart_form_body_reader.h"
#include "web_server_kit/http_server_core/src/impl/http_content_request_line_reader.h"
#include "web_server_kit/http_server_core/src/impl/http_request_data.h"

#include <QtCore/QIODevice>
#include <QtNetwork/QAbstractSocket>

namespace http_server_core_impl {

namespace http_request_stream_reader_util {

// Accepts only a non-empty run of ASCII digits, so "012" passes while "", "+5", "-1" and " 5"
// fail.
bool isDecimalDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace http_request_stream_reader_util

HttpRequestStreamReader::HttpRequestStreamReader(QIODevice *device, QObject *parent)
    : QObject(parent)
    , m_device(device)
{
    m_headTimer.setSingleShot(true);
    m_headTimer.setInterval(kRequestHeadTimeoutMs);
    connect(&m_headTimer, &QTimer::timeout, this, &HttpRequestStreamReader::onRequestHeadTimeout);
    // Reset also creates the first request-line reader, so the reader waits for a request line
    // before any bytes are read.
    reset();
    connect(device, &QIODevice::readyRead, this, &HttpRequestStreamReader::onTcpSocketReadyRead);
    // Bytes already buffered raise no new readyRead, so they are parsed on the next event-loop
    // turn, after the owner has connected its slots to this reader's signals.
    if (device->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &HttpRequestStreamReader::onTcpSocketReadyRead);
}

HttpRequestStreamReader::~HttpRequestStreamReader() = default;

void HttpRequestStreamReader::reset()
{
    // A new request starts from empty data at the request-line stage, and any running head timer
    // is stopped.
    m_data = std::make_unique<HttpRequestData>();
    m_contentReader = std::make_unique<HttpContentRequestLineReader>();
    m_headTimer.stop();
}

void HttpRequestStreamReader::fail()
{
    // Buffered bytes are skipped so that the fresh request-line reader does not parse what is left
    // of the bad request as a new one.
    if (m_device && m_device->isReadable())
        m_device->skip(m_device->bytesAvailable());
    reset();
    emit error();
}

void HttpRequestStreamReader::onRequestHeadTimeout()
{
    // Once the body stage has begun, a late time-out is ignored: only the request line and headers
    // are time-limited.
    if (m_contentReader && m_contentReader->stage() != HttpContentStage::Body)
        fail();
}

void HttpRequestStreamReader::onTcpSocketReadyRead()
{
    if (!m_contentReader || !m_device)
        return;
    // The head's time starts with its first byte.
    if (m_contentReader->stage() != HttpContentStage::Body && !m_headTimer.isActive()
        && m_device->bytesAvailable() > 0)
        m_headTimer.start();

    // Any result other than Continue ends the connection's parsing.
    if (m_contentReader->readFrom(m_device) != HttpContentReadResult::Continue) {
        fail();
        return;
    }
    // Each finished stage hands over to the next reader, which reads again at once, because bytes
    // past the end of a stage may already be buffered; an unfinished reader waits for the next
    // readyRead.
    for (;;) {
        if (!m_contentReader->isFinished())
            return;
        switch (m_contentReader->stage()) {
        case HttpContentStage::RequestLine: {
            auto *lineReader = static_cast<HttpContentRequestLineReader *>(m_contentReader.get());
            m_data->method = lineReader->method();
            m_data->requestTarget = lineReader->requestTarget();
            m_data->version = lineReader->version();
            m_contentReader = std::make_unique<HttpContentHeadersReader>();
            break;
        }
        case HttpContentStage::Headers: {
            m_data->headers = static_cast<HttpContentHeadersReader *>(m_contentReader.get())->takeHeaders();
            // The body has no time limit here.
            m_headTimer.stop();
            m_contentReader = createBodyReader();
            // A null body reader means the headers leave the body's size unknown or out of range.
            if (!m_contentReader) {
                fail();
                return;
            }
            break;
        }
        case HttpContentStage::Body: {
            if (!static_cast<HttpContentAbstractBodyReader *>(m_contentReader.get())->finish(this)) {
                fail();
                return;
            }
            // The request is built before reset() replaces m_data.
            HttpRequest *request = createRequest();
            // Reset comes before the emit, so the reader is already waiting for a new request line
            // when the slots run.
            reset();
            emit httpRequestReady(request);
            // Bytes left over belong to a pipelined next request; they raise no readyRead, so a
            // later turn parses them, one request per turn.
            if (m_device && m_device->isReadable() && m_device->bytesAvailable() > 0)
                QTimer::singleShot(0, this, &HttpRequestStreamReader::onTcpSocketReadyRead);
            return;
        }
        }
        if (m_contentReader->readFrom(m_device) != HttpContentReadResult::Continue) {
            fail();
            return;
        }
    }
}

std::unique_ptr<HttpContentAbstractBodyReader> HttpRequestStreamReader::createBodyReader() const
{
    // Methods other than POST, PUT, DELETE and PATCH get an empty body whatever their headers say,
    // so any bytes after their head are read as the next request line.
    switch (m_data->method.value()) {
    case HttpRequestMethod::Post:
    case HttpRequestMethod::Put:
    case HttpRequestMethod::Delete:
    case HttpRequestMethod::Patch:
        break;
    default:
        return std::make_unique<HttpContentDefinedSizeBodyReader>(0);
    }

    const HttpHeaders &headers = m_data->headers;
    // A multipart form is read up to its close marker into temporary files,
    // whatever its Content-Length says. The small read buffer (kept for the
    // rest of the connection) lets TCP hold a fast client back.
    if (headers.isMultipartForm()) {
        // A device that is not a socket keeps its read buffer as it is.
        if (auto *socket = qobject_cast<QAbstractSocket *>(m_device.data()))
            socket->setReadBufferSize(kMultipartReadBufferSize);
        return std::make_unique<HttpContentMultipartFormBodyReader>(
            MultipartBoundaryMarkers(headers.multipartFormBoundary()));
    }
    const QString lengthName = QStringLiteral("Content-Length");
    // Without Content-Length, a request that names a content type is refused, and one without
    // either gets an empty body.
    if (!headers.hasHeader(lengthName)) {
        if (!headers.contentType().isEmpty())
            return nullptr;
        return std::make_unique<HttpContentDefinedSizeBodyReader>(0);
    }
    // Every Content-Length line must hold the same plain decimal number: a
    // sign, a second opinion or anything but digits leaves the body's end unknown.
    QString lengthText;
    // For example, "10" sent twice passes, while "10" and "010" differ as text and refuse the
    // body.
    for (const HttpHeader &header : headers.list()) {
        if (header.name().compare(lengthName, Qt::CaseInsensitive) != 0)
            continue;
        if (!http_request_stream_reader_util::isDecimalDigits(header.value()))
            return nullptr;
        if (!lengthText.isNull() && header.value() != lengthText)
            return nullptr;
        lengthText = header.value();
    }
    const qint64 length = headers.contentLength();
    // A negative value from contentLength is refused as well as one above kMaxDefinedSizeBody; 0
    // gives an empty body.
    if (length < 0 || length > kMaxDefinedSizeBody)
        return nullptr;
    return std::make_unique<HttpContentDefinedSizeBodyReader>(length);
}

HttpRequest *HttpRequestStreamReader::createRequest() const
{
    return new HttpRequest(m_device, m_data->method, m_data->requestTarget, m_data->headers, m_data->body,
                           m_data->multipartFormBoundary, m_data->multipartFormParts);
}

} // namespace http_server_core_impl
