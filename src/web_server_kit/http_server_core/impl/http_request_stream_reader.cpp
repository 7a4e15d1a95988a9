/*
 * Reads HTTP requests from one device one at a time, moving a content reader through three stages:
 * request line, header block, body. onTcpSocketReadyRead feeds the current reader and, each time
 * one finishes, copies its result into m_data and builds the next. After the head it emits
 * requestHeadReady, where the owner may lower the body limit, drop the body or stop; once the body
 * is in, it emits httpRequestReady. Two single-shot timers bound the head and the body. fail
 * closes quietly, while refuseHead and failOn record a status to answer with and then stop reading
 * the connection.
 */
#include "web_server_kit/http_server_core/impl/http_request_stream_reader.h"

#include "web_server_kit/http_server_core/http_request.h"
#include "web_server_kit/http_server_core/impl/http_content_chunked_body_reader.h"
#include "web_server_kit/http_server_core/impl/http_content_defined_size_body_reader.h"
#include "web_server_kit/http_server_core/impl/http_content_headers_reader.h"
#include "web_server_kit/http_server_core/impl/http_content_multipart_form_body_reader.h"
#include "web_server_kit/http_server_core/impl/http_content_request_line_reader.h"
#include "web_server_kit/http_server_core/impl/http_request_data.h"

#include <QtCore/QDebug>
#include <QtCore/QIODevice>
#include <QtCore/QStringList>
#include <QtNetwork/QAbstractSocket>

#include <limits>

namespace http_server_core_impl {

namespace http_request_stream_reader_util {

// Empty text is no number, and only ASCII 0 to 9 count, so "+5", " 5" and "5 " all fail.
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

// Buffered bytes announce no new readyRead, so those already waiting get a queued read; reset runs
// first so that read finds a request-line reader.
HttpRequestStreamReader::HttpRequestStreamReader(QIODevice *device, QObject *parent, const HttpLimits &limits)
    : QObject(parent)
    , m_device(device)
    , m_limits(limits)
{
    m_headTimer.setSingleShot(true);
    m_bodyTimer.setSingleShot(true);
    connect(&m_headTimer, &QTimer::timeout, this, &HttpRequestStreamReader::onRequestHeadTimeout);
    connect(&m_bodyTimer, &QTimer::timeout, this, &HttpRequestStreamReader::onBodyTimeout);
    reset();
    connect(device, &QIODevice::readyRead, this, &HttpRequestStreamReader::onTcpSocketReadyRead);
    if (device->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &HttpRequestStreamReader::onTcpSocketReadyRead);
}

// The current reader's line limit changes at once; other limits take effect at the next reset or
// body start.
void HttpRequestStreamReader::setLimits(const HttpLimits &limits)
{
    m_limits = limits;
    if (m_contentReader)
        m_contentReader->setMaxLineLength(m_limits.maxLineSize);
}

HttpRequestStreamReader::~HttpRequestStreamReader()
{
    // Only a request nobody took as a child is deleted; a parented one is left to its parent.
    if (m_request && !m_request->parent())
        delete m_request.data();
}

// m_failureStatus and m_failedRequest are left as they are, so they survive the reset inside stop.
void HttpRequestStreamReader::reset()
{
    if (m_request && !m_request->parent())
        delete m_request.data();
    m_request = nullptr;
    m_data = std::make_unique<HttpRequestData>();
    m_contentReader = std::make_unique<HttpContentRequestLineReader>();
    m_contentReader->setMaxLineLength(m_limits.maxLineSize);
    m_headTimer.stop();
    m_bodyTimer.stop();
    m_bodyKind = BodyKind::None;
    m_announcedBodySize = 0;
    m_maxBodySize = m_limits.maxBodySize;
    m_dropBody = false;
    m_refusalStatus = 0;
}

void HttpRequestStreamReader::fail()
{
    // Discards whatever the device holds, so no half-read request is parsed as the next one.
    if (m_device && m_device->isReadable())
        m_device->skip(m_device->bytesAvailable());
    reset();
    emit error();
}

void HttpRequestStreamReader::refuseHead(int status)
{
    // The client learns why; what it sent after the head stays unread.
    m_failureStatus = status;
    // failedRequest() returns null for a refused head.
    m_failedRequest = nullptr;
    // stop comes after the status is stored, because it resets the request state but not the
    // status.
    stop();
    emit error();
}

// Two Host lines are 400 for either version; a request with none is accepted only from HTTP/1.0.
bool HttpRequestStreamReader::hasValidHost() const
{
    qsizetype hosts = 0;
    for (const HttpHeader &header : m_data->headers.list()) {
        if (header.name().compare(QStringLiteral("Host"), Qt::CaseInsensitive) == 0)
            ++hosts;
    }
    // An HTTP/1.1 client names exactly one host; an HTTP/1.0 one at most one.
    const bool http10 = m_data->version == QStringLiteral("HTTP/1.0");
    return hosts == 1 || (http10 && hosts == 0);
}

// Three outcomes: a head refusal with the head reader's status, a quiet close, or a 413 or 400
// answer for a request whose head the application already has.
void HttpRequestStreamReader::failOn(HttpContentReadResult result)
{
    // A head reader that set a status, such as 414 from the request line, is answered with that
    // status.
    if (m_contentReader->stage() != HttpContentStage::Body && m_contentReader->failureStatus() != 0) {
        refuseHead(m_contentReader->failureStatus());
        return;
    }
    const bool framedByContent = m_bodyKind == BodyKind::Chunked || m_bodyKind == BodyKind::Multipart;
    // A quiet close follows when the head failed without a status, when a defined-size body fails,
    // when the body is being dropped, or when no request exists.
    if (m_contentReader->stage() != HttpContentStage::Body || !framedByContent || m_dropBody || !m_request) {
        fail();
        return;
    }
    // The head is with the application already, so the request gets an answer;
    // the rest of the body stays unread (a form's files go with its reader).
    m_failureStatus = result == HttpContentReadResult::TooLarge ? 413 : 400;
    m_failedRequest = m_request;
    stop();
    emit error();
}

HttpRequest *HttpRequestStreamReader::failedRequest() const
{
    return m_failedRequest.data();
}

void HttpRequestStreamReader::stop()
{
    reset();
    m_stopped = true;
    m_contentReader.reset();
    if (m_device)
        disconnect(m_device, nullptr, this, nullptr);
}

void HttpRequestStreamReader::setMaxBodySize(qint64 bytes)
{
    // Clamped to 0..maxBodySize: -5 gives 0, and a value above the limit gives the limit.
    // startBody resets this value just before requestHeadReady and reads it after, so it counts
    // when set during that signal.
    m_maxBodySize = qBound<qint64>(0, bytes, m_limits.maxBodySize);
}

bool HttpRequestStreamReader::dropBody()
{
    // A client waiting for "100 Continue" may never send its body.
    const bool bodyComes = !m_request || !m_request->expectsContinue();
    // Only a body that will come, whose framing was accepted and whose length is known and no more
    // than maxDroppedBodySize can be dropped. A chunked or refused body has size -1, so asking to
    // drop it always stops the reader.
    if (bodyComes && m_refusalStatus == 0 && m_announcedBodySize >= 0
        && m_announcedBodySize <= m_limits.maxDroppedBodySize) {
        m_dropBody = true;
        return true;
    }
    stop();
    return false;
}

void HttpRequestStreamReader::setPaused(bool paused)
{
    if (m_paused == paused)
        return;
    m_paused = paused;
    // Resuming queues a read for bytes that arrived while paused, since readyRead does not repeat
    // for them.
    if (!m_paused && m_device && m_device->isReadable() && m_device->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &HttpRequestStreamReader::onTcpSocketReadyRead);
}

bool HttpRequestStreamReader::isIdle() const
{
    // Idle means waiting for a new request's first byte with nothing buffered and the connection
    // still open for more requests.
    return !m_stopped && !m_lastRequestRead && m_contentReader && m_contentReader->stage() == HttpContentStage::RequestLine
           && !m_headTimer.isActive() && (!m_device || m_device->bytesAvailable() == 0);
}

void HttpRequestStreamReader::onRequestHeadTimeout()
{
    // A body already under way has its own timer, so this timer only acts during the head.
    if (m_contentReader && m_contentReader->stage() != HttpContentStage::Body) {
        qWarning() << "Closing an HTTP connection whose request head was not complete in time";
        fail();
    }
}

void HttpRequestStreamReader::onBodyTimeout()
{
    if (m_contentReader && m_contentReader->stage() == HttpContentStage::Body) {
        qWarning() << "Closing an HTTP connection whose request body was not complete in time";
        fail();
    }
}

void HttpRequestStreamReader::onTcpSocketReadyRead()
{
    if (!m_contentReader || !m_device)
        return;
    // Request-line stage with the head timer off means no byte of the next request has been taken.
    // Pausing, or a connection whose last request was read, only defers reading here, never in the
    // middle of a request.
    const bool betweenRequests = m_contentReader->stage() == HttpContentStage::RequestLine && !m_headTimer.isActive();
    if ((m_paused || m_lastRequestRead) && betweenRequests)
        return;
    // The head's time starts with its first byte.
    if (m_contentReader->stage() != HttpContentStage::Body && !m_headTimer.isActive()
        && m_device->bytesAvailable() > 0)
        m_headTimer.start(m_limits.requestHeadTimeoutMs);

    // The current reader gets one read; the loop below then moves to each next stage for as long
    // as each finishes on the bytes at hand.
    if (const HttpContentReadResult result = m_contentReader->readFrom(m_device);
        result != HttpContentReadResult::Continue) {
        failOn(result);
        return;
    }
    for (;;) {
        if (!m_contentReader->isFinished())
            return;
        switch (m_contentReader->stage()) {
        case HttpContentStage::RequestLine: {
            // stage() RequestLine identifies the reader's type for this cast.
            auto *lineReader = static_cast<HttpContentRequestLineReader *>(m_contentReader.get());
            m_data->method = lineReader->method();
            m_data->requestTarget = lineReader->requestTarget();
            m_data->version = lineReader->version();
            m_contentReader = std::make_unique<HttpContentHeadersReader>();
            m_contentReader->setMaxLineLength(m_limits.maxLineSize);
            break;
        }
        case HttpContentStage::Headers: {
            m_data->headers = static_cast<HttpContentHeadersReader *>(m_contentReader.get())->takeHeaders();
            // The head is complete, so its timer stops whatever hasValidHost decides.
            m_headTimer.stop();
            if (!hasValidHost()) {
                refuseHead(400);
                return;
            }
            readBodyFraming();
            // A false result means the request was refused, stopped or failed, or this reader was
            // deleted during the signal, so no member is touched after it.
            if (!startBody())
                return;
            break;
        }
        case HttpContentStage::Body:
            // completeRequest may queue the next read itself, so this round ends here.
            completeRequest();
            return;
        }
        // The new reader reads straight away from bytes already buffered, so a stage can finish
        // without a further readyRead.
        if (const HttpContentReadResult result = m_contentReader->readFrom(m_device);
            result != HttpContentReadResult::Continue) {
            failOn(result);
            return;
        }
    }
}

void HttpRequestStreamReader::readTransferCoding()
{
    const HttpHeaders &headers = m_data->headers;
    QStringList codings;
    // Every coding from every Transfer-Encoding line is collected, lower-cased: "gzip, chunked"
    // gives two codings and is refused with 501, while "Chunked" alone is read as chunked.
    for (const HttpHeader &header : headers.list()) {
        if (header.name().compare(QStringLiteral("Transfer-Encoding"), Qt::CaseInsensitive) != 0)
            continue;
        for (const QString &coding : header.value().split(QLatin1Char(',')))
            codings.append(coding.trimmed().toLower());
    }
    // A coded body has no known length, so dropBody refuses it.
    m_announcedBodySize = -1;
    if (codings != QStringList{QStringLiteral("chunked")}) {
        m_refusalStatus = 501;
    } else if (headers.hasHeader(QStringLiteral("Content-Length"))) {
        // Two framings: whichever a proxy on the way believed, one reading misses the body's end.
        m_refusalStatus = 400;
    } else if (headers.isMultipartForm()) {
        // A chunked form is answered 411, asking for a Content-Length.
        m_refusalStatus = 411;
    } else {
        m_bodyKind = BodyKind::Chunked;
    }
}

void HttpRequestStreamReader::readBodyFraming()
{
    // These are decided afresh for every head.
    m_bodyKind = BodyKind::None;
    m_announcedBodySize = 0;
    m_refusalStatus = 0;
    // Whatever the method, a coded body is there and must be passed over.
    if (m_data->headers.hasHeader(QStringLiteral("Transfer-Encoding"))) {
        readTransferCoding();
        return;
    }
    bool bodyMethod = false;
    switch (m_data->method.value()) {
    // Only these methods make a Content-Type without a length a 411, or make a body a form.
    case HttpRequestMethod::Post:
    case HttpRequestMethod::Put:
    case HttpRequestMethod::Delete:
    case HttpRequestMethod::Patch:
        bodyMethod = true;
        break;
    default:
        break;
    }

    const HttpHeaders &headers = m_data->headers;
    const bool form = bodyMethod && headers.isMultipartForm();
    const QString lengthName = QStringLiteral("Content-Length");
    if (!headers.hasHeader(lengthName)) {
        // A typed body without a length has no end the reader could find; a
        // form's close delimiter is no end either, as an epilogue may follow it.
        if (form || (bodyMethod && !headers.contentType().isEmpty())) {
            m_announcedBodySize = -1;
            m_refusalStatus = 411;
        }
        return;
    }
    // Any method's Content-Length frames a body that must be passed over.
    // Every Content-Length line must hold the same plain decimal number: a
    // sign, a second opinion or anything but digits leaves the body's end unknown.
    QString lengthText;
    // "10" on two lines passes; "10" and "010" differ as text and give 400, as does "+10".
    for (const HttpHeader &header : headers.list()) {
        if (header.name().compare(lengthName, Qt::CaseInsensitive) != 0)
            continue;
        if (!http_request_stream_reader_util::isDecimalDigits(header.value())
            || (!lengthText.isNull() && header.value() != lengthText)) {
            m_announcedBodySize = -1;
            m_refusalStatus = 400;
            return;
        }
        lengthText = header.value();
    }
    const qint64 length = headers.contentLength();
    // A multipart Content-Type on a method outside the body methods is read as a plain
    // defined-size body.
    m_bodyKind = form ? BodyKind::Multipart : BodyKind::DefinedSize;
    // Digits past any size are a body past every limit.
    m_announcedBodySize = length >= 0 ? length : std::numeric_limits<qint64>::max();
}

bool HttpRequestStreamReader::startBody()
{
    // Reset before the signal, so the owner's setMaxBodySize and dropBody during requestHeadReady
    // are the ones that count.
    m_maxBodySize = m_limits.maxBodySize;
    m_dropBody = false;
    m_request = new HttpRequest(m_device, m_data->method, m_data->requestTarget, m_data->headers);
    m_request->setVersion(m_data->version);
    // A slot connected to requestHeadReady may delete this reader; the guard notices that before
    // any member is used.
    const QPointer<HttpRequestStreamReader> self(this);
    emit requestHeadReady(m_request);
    if (!self || m_stopped)
        return false;
    if (m_refusalStatus != 0) {
        // Nobody answered for the reader: its body's end is unknown, so nothing after it can be read.
        stop();
        return false;
    }
    // A body announced past the limit closes quietly unless it is dropped: a limit of 1000 and a
    // Content-Length of 5000 fails here. A chunked body has size -1, passes this check and is
    // limited by its own reader.
    if (!m_dropBody && m_announcedBodySize > m_maxBodySize) {
        fail();
        return false;
    }
    m_contentReader = createBodyReader();
    m_contentReader->setMaxLineLength(m_limits.maxLineSize);
    // No body, or a body of length zero, gets no timer.
    if (m_bodyKind != BodyKind::None && m_announcedBodySize != 0) {
        // A body of unknown size is given the time its largest allowed size needs.
        const qint64 size = m_announcedBodySize >= 0 ? m_announcedBodySize : m_maxBodySize;
        // For example, a base of 10000 ms and 1,000,000 bytes at 10,000 bytes per second gives
        // 10000 + 100000 = 110000 ms. qMax keeps a rate of zero from dividing by zero.
        const qint64 ms = m_limits.bodyBaseTimeoutMs
                          + size * 1000 / qMax<qint64>(1, m_limits.bodyMinBytesPerSecond);
        m_bodyTimer.start(int(qMin<qint64>(ms, std::numeric_limits<int>::max())));
    }
    return true;
}

void HttpRequestStreamReader::completeRequest()
{
    m_bodyTimer.stop();
    // finish moves the body reader's result into m_data; a reader that cannot finish closes the
    // connection.
    if (!static_cast<HttpContentAbstractBodyReader *>(m_contentReader.get())->finish(this)) {
        fail();
        return;
    }
    const bool dropped = m_dropBody;
    HttpRequest *request = m_request.data();
    // The request is detached before reset, so reset does not delete it.
    m_request = nullptr;
    // Decided before reset: a request that does not keep the connection alive makes this the last
    // one read, and later bytes stay unread.
    m_lastRequestRead = request && !request->keepsConnectionAlive();
    if (request && !dropped)
        request->setBody(m_data->body, m_data->multipartFormBoundary, m_data->multipartFormParts);
    reset();
    // A dropped body's request never reaches httpRequestReady; it is deleted unless someone
    // parented it.
    if (dropped) {
        if (request && !request->parent())
            delete request;
    } else if (request) {
        emit httpRequestReady(request);
    }
    // The read is queued, so handlers of httpRequestReady run first; a pipelined next request's
    // bytes get no new readyRead of their own.
    if (!m_lastRequestRead && m_device && m_device->isReadable() && m_device->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &HttpRequestStreamReader::onTcpSocketReadyRead);
}

std::unique_ptr<HttpContentAbstractBodyReader> HttpRequestStreamReader::createBodyReader() const
{
    // A dropped body is passed over by length, whatever its kind, since dropBody accepts only
    // known sizes.
    if (m_dropBody)
        return std::make_unique<HttpContentDefinedSizeBodyReader>(m_announcedBodySize);
    switch (m_bodyKind) {
    case BodyKind::None:
        return std::make_unique<HttpContentDefinedSizeBodyReader>(0);
    case BodyKind::DefinedSize:
        return std::make_unique<HttpContentDefinedSizeBodyReader>(m_announcedBodySize);
    case BodyKind::Chunked:
        // A chunked body's size shows only as it arrives, so the reader gets the body limit
        // itself.
        return std::make_unique<HttpContentChunkedBodyReader>(m_maxBodySize);
    case BodyKind::Multipart:
        // No body: the request goes on without parts.
        if (m_announcedBodySize == 0)
            return std::make_unique<HttpContentDefinedSizeBodyReader>(0);
        break;
    }
    // The small read buffer (kept for the rest of the connection) lets TCP
    // hold a fast client back.
    if (auto *socket = qobject_cast<QAbstractSocket *>(m_device.data()))
        socket->setReadBufferSize(kMultipartReadBufferSize);
    // The boundary comes from the headers and the line limit from the connection's limits; the
    // announced size bounds the body, and m_maxBodySize is its budget.
    return std::make_unique<HttpContentMultipartFormBodyReader>(
        MultipartBoundaryMarkers(m_data->headers.multipartFormBoundary(), m_limits.maxLineSize), m_announcedBodySize,
        m_maxBodySize);
}

} // namespace http_server_core_impl
