#pragma once

#include "web_server_kit/http_server_core/impl/http_response_abstract_reader.h"

#include <QtCore/QPointer>

class HttpRequestContext;

namespace http_server_core_impl {

class HttpResponsePartitionReader;

// The body of a response. The reader chosen for a response sets its
// "Content-Length" (and, for ranges, status and "Content-Range").
class HttpResponseBodyReader : public HttpResponseAbstractReader
{
    Q_OBJECT

public:
    using HttpResponseAbstractReader::HttpResponseAbstractReader;

    // Drops "Content-Length", "Accept-Ranges", "Transfer-Encoding" and
    // "Content-Range" from the response and returns the reader for it: empty
    // without an open body device, ranged for a range request, whole
    // otherwise. Null when the chosen reader cannot start.
    static HttpResponseBodyReader *create(HttpRequestContext *context, QObject *parent);

    // Whether the request is a range request, and its first byte range
    // ("bytes=first-last" or "bytes=first-"; further ranges and suffix ranges
    // are not honoured): the response must be 200 with an open body, an
    // "If-Range" must equal the response's "ETag" exactly and not be a date,
    // and a last byte must not lie before the first. *lastByte is -1 for an
    // open range (and for a last byte too large to read).
    static bool requestedRange(HttpRequestContext *context, qint64 *firstByte, qint64 *lastByte);

    void setDevice(QIODevice *device) override;
    virtual bool init(HttpRequestContext *context) = 0;
    virtual bool isValid() const;

protected:
    QPointer<QIODevice> m_source;
    HttpResponsePartitionReader *m_partition = nullptr;
};

// No body: "Content-Length: 0".
class HttpResponseEmptyBodyReader : public HttpResponseBodyReader
{
    Q_OBJECT

public:
    using HttpResponseBodyReader::HttpResponseBodyReader;

    bool init(HttpRequestContext *context) override;
    bool isValid() const override { return true; }
    qint64 read(QIODevice *, qint64) override { return 0; }
    bool atEnd() const override { return true; }
};

// The whole body device. An "application/octet-stream" body is announced with
// "Accept-Ranges: bytes".
class HttpResponseContentBodyReader : public HttpResponseBodyReader
{
    Q_OBJECT

public:
    using HttpResponseBodyReader::HttpResponseBodyReader;

    bool init(HttpRequestContext *context) override;
    qint64 read(QIODevice *target, qint64 maxSize) override;
    bool atEnd() const override;
};

// The body device from the range's first byte to its last (or to the body's
// end) with status 206, or nothing with status 416 and "Content-Range:
// bytes */size" when the first byte lies beyond the body.
class HttpResponseRangeBodyReader : public HttpResponseContentBodyReader
{
    Q_OBJECT

public:
    using HttpResponseContentBodyReader::HttpResponseContentBodyReader;

    bool init(HttpRequestContext *context) override;
    qint64 read(QIODevice *target, qint64 maxSize) override;
    bool atEnd() const override;

private:
    bool m_unsatisfiable = false;
    // The range's last byte, within the body.
    qint64 m_lastByte = -1;
};

} // namespace http_server_core_impl
