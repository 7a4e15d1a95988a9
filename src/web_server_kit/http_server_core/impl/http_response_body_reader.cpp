/*
 * Picks and runs the reader that streams a response body. create clears the framing headers,
 * chooses the empty, ranged or whole reader using requestedRange, and calls init, which writes
 * Content-Length (plus status and Content-Range for ranges) and positions the body device. Each
 * read passes bytes through a partition reader over the source device. When the current partition
 * is used up, a new one opens at the device's position and covers at most maxSize bytes. The
 * ranged reader shrinks maxSize so that no partition reaches past its last byte, and a 416 reader
 * reads nothing.
 */
#include "web_server_kit/http_server_core/impl/http_response_body_reader.h"

#include "web_server_kit/http_server_core/http_request_context.h"
#include "web_server_kit/http_server_core/impl/http_response_partition_reader.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

namespace http_server_core_impl {

namespace http_response_body_reader_util {

const QString kContentLength = QStringLiteral("Content-Length");

} // namespace http_response_body_reader_util

HttpResponseBodyReader *HttpResponseBodyReader::create(HttpRequestContext *context, QObject *parent)
{
    HttpResponse *response = context->response();
    HttpHeaders &headers = response->headers();
    // Any values the handler set for these are discarded, because the chosen reader's init writes
    // the framing that matches what it actually sends.
    headers.removeHeader(QStringLiteral("Content-Length"));
    headers.removeHeader(QStringLiteral("Accept-Ranges"));
    headers.removeHeader(QStringLiteral("Transfer-Encoding"));
    headers.removeHeader(QStringLiteral("Content-Range"));

    HttpResponseBodyReader *reader = nullptr;
    const QIODevice *body = response->messageBody();
    // A missing or closed body gets Content-Length 0. Here requestedRange only chooses the reader;
    // the range reader's init parses the bounds again.
    if (!body || !body->isOpen())
        reader = new HttpResponseEmptyBodyReader(parent);
    else if (qint64 first = 0, last = 0; requestedRange(context, &first, &last))
        reader = new HttpResponseRangeBodyReader(parent);
    else
        reader = new HttpResponseContentBodyReader(parent);
    // When init fails, the reader is freed here and the caller gets null. Any headers init set
    // before failing stay set.
    if (!reader->init(context)) {
        delete reader;
        return nullptr;
    }
    return reader;
}

bool HttpResponseBodyReader::requestedRange(HttpRequestContext *context, qint64 *firstByte, qint64 *lastByte)
{
    const HttpResponse *response = context->response();
    const HttpHeaders &requestHeaders = context->request()->headers();
    // Only a plain 200 answer with an open body can be narrowed to a range; any other status is
    // sent as it is.
    if (response->statusCode().value() != 200 || !response->messageBody() || !response->messageBody()->isOpen())
        return false;
    if (!requestHeaders.hasHeader(QStringLiteral("Range")))
        return false;
    if (requestHeaders.hasHeader(QStringLiteral("If-Range"))) {
        const QString ifRange = requestHeaders.header(QStringLiteral("If-Range"));
        if (!response->headers().hasHeader(QStringLiteral("ETag")))
            return false;
        // An If-Range that parses as an HTTP date is not compared with anything. The range is
        // ignored and the whole body is sent.
        const QDateTime date =
            QLocale(QLocale::English).toDateTime(ifRange, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss t"));
        if (date.isValid())
            return false;
        if (ifRange != response->headers().header(QStringLiteral("ETag")))
            return false;
    }
    // The match is not anchored, so only the first "first-last" pair in the header counts. A
    // suffix range such as "bytes=-500" has no digits after "=" and does not match.
    static const QRegularExpression pattern(QStringLiteral("bytes=(\\d+)-(\\d*)"));
    const QRegularExpressionMatch match = pattern.match(requestHeaders.header(QStringLiteral("Range")));
    if (!match.hasMatch())
        return false;
    bool ok = false;
    const qint64 first = match.captured(1).toLongLong(&ok, 10);
    // A first byte too large for qint64 fails the conversion, and the header is ignored.
    if (!ok)
        return false;
    qint64 last = -1;
    // Example: "bytes=10-" leaves last at -1, an open range, while "bytes=10-5" returns false.
    if (!match.captured(2).isEmpty()) {
        last = match.captured(2).toLongLong(&ok, 10);
        // Beyond any body: the same as to its end.
        if (!ok)
            last = -1;
        // Not a range at all; the header is ignored.
        else if (last < first)
            return false;
    }
    *firstByte = first;
    *lastByte = last;
    return true;
}

void HttpResponseBodyReader::setDevice(QIODevice *device)
{
    m_source = device;
    delete m_partition;
    // Each device gets a fresh partition reader, parented to this object; the previous one is
    // deleted first.
    m_partition = new HttpResponsePartitionReader(this);
    m_partition->setDevice(device);
}

bool HttpResponseBodyReader::isValid() const
{
    return m_source && m_source->isOpen();
}

bool HttpResponseEmptyBodyReader::init(HttpRequestContext *context)
{
    context->response()->headers().setHeader(http_response_body_reader_util::kContentLength, QStringLiteral("0"));
    return true;
}

bool HttpResponseContentBodyReader::init(HttpRequestContext *context)
{
    HttpResponse *response = context->response();
    QIODevice *body = response->messageBody();
    if (!body || !body->isOpen())
        return false;
    setDevice(body);
    // The length is the whole device size, so the seek to 0 below is what makes it true. A failed
    // seek makes create return null.
    response->headers().setHeader(http_response_body_reader_util::kContentLength, QString::number(body->size()));
    if (response->headers().contentType() == QLatin1String("application/octet-stream"))
        response->headers().setHeader(QStringLiteral("Accept-Ranges"), QStringLiteral("bytes"));
    return body->seek(0);
}

qint64 HttpResponseContentBodyReader::read(QIODevice *target, qint64 maxSize)
{
    if (!isValid())
        return -1;
    if (atEnd())
        return 0;
    // A new partition opens only once the previous one is used up. It runs inclusively from the
    // current position for maxSize bytes: at position 0 with maxSize 4096, it covers bytes 0 to
    // 4095.
    if (m_partition->atEnd() && !m_partition->setPartition(m_source->pos(), m_source->pos() + maxSize - 1))
        return -1;
    return m_partition->read(target, maxSize);
}

bool HttpResponseContentBodyReader::atEnd() const
{
    // A source that was closed or deleted counts as ended.
    return !isValid() || (m_source->atEnd() && m_partition->atEnd());
}

bool HttpResponseRangeBodyReader::init(HttpRequestContext *context)
{
    qint64 first = 0;
    qint64 last = 0;
    if (!requestedRange(context, &first, &last))
        return false;
    HttpResponse *response = context->response();
    QIODevice *body = response->messageBody();
    setDevice(body);
    const qint64 size = body->size();
    if (size - 1 < first) {
        m_unsatisfiable = true;
        response->setStatusCode(416);
        response->headers().setHeader(QStringLiteral("Content-Range"), QStringLiteral("bytes */%1").arg(size));
        response->headers().setHeader(http_response_body_reader_util::kContentLength, QStringLiteral("0"));
        body->close();
        return true;
    }
    // Example: a 100-byte body and "bytes=10-200" give m_lastByte 99, "Content-Range: bytes
    // 10-99/100" and Content-Length 90.
    m_lastByte = last < 0 ? size - 1 : qMin(last, size - 1);
    response->setStatusCode(206);
    response->headers().setHeader(QStringLiteral("Content-Range"), QStringLiteral("bytes %1-%2/%3")
                                                                       .arg(first)
                                                                       .arg(m_lastByte)
                                                                       .arg(size));
    response->headers().setHeader(http_response_body_reader_util::kContentLength,
                                  QString::number(m_lastByte - first + 1));
    return body->seek(first);
}

qint64 HttpResponseRangeBodyReader::read(QIODevice *target, qint64 maxSize)
{
    // This is checked before isValid because init closed the body in the 416 case, and isValid
    // would then report a failure.
    if (m_unsatisfiable)
        return 0;
    if (!isValid())
        return -1;
    if (atEnd())
        return 0;
    // Never past the range: a new partition covers at most what is left of it.
    const qint64 left = m_lastByte - m_source->pos() + 1;
    // Example: at position 10 with m_lastByte 99, left is 90, so a maxSize of 4096 becomes 90.
    return HttpResponseContentBodyReader::read(target, qMin(maxSize, qMax<qint64>(left, 0)));
}

bool HttpResponseRangeBodyReader::atEnd() const
{
    if (m_unsatisfiable || HttpResponseContentBodyReader::atEnd())
        return true;
    // The range is finished once the device position has passed its last byte and the current
    // partition holds nothing more.
    return m_source->pos() > m_lastByte && m_partition->atEnd();
}

} // namespace http_server_core_impl
