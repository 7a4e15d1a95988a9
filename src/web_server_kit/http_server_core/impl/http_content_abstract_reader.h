#pragma once

#include "web_server_kit/http_server_core/http_content_read_result.h"
#include "web_server_kit/http_server_core/http_limits.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

class QIODevice;

namespace http_server_core_impl {

class HttpRequestStreamReader;

// One stage of reading a request from a socket. readFrom returns Continue at
// once when the reader is finished, Malformed when the device is not readable,
// and otherwise consumes only bytes that belong to its stage. A reader of the
// request head that refuses its input says which status answers it.
class HttpContentAbstractReader
{
public:
    // A line may be at most this long, its line end included; so may the
    // header block as a whole. The owner may set a lower limit.
    static constexpr qint64 kMaxLineLength = HttpLimits().maxLineSize;

    virtual ~HttpContentAbstractReader() = default;

    virtual HttpContentStage stage() const = 0;
    virtual HttpContentReadResult readFrom(QIODevice *device) = 0;
    virtual bool isFinished() const = 0;

    // After a result other than Continue: the status the client is answered
    // with before the connection closes; 0 when it gets no answer.
    int failureStatus() const { return m_failureStatus; }

    // The limit for lines and header blocks, at most kMaxLineLength.
    void setMaxLineLength(qint64 length) { m_maxLineLength = qBound<qint64>(2, length, kMaxLineLength); }
    qint64 maxLineLength() const { return m_maxLineLength; }

protected:
    // Reads one whole line (line end included) into *line when one is there.
    // Continue with an empty *line when the device has no whole line yet;
    // TooLarge when the line is, or is bound to become, longer than the limit.
    HttpContentReadResult readLine(QIODevice *device, QByteArray *line) const;
    // A character of a token: a method word or a header name.
    static bool isTchar(char c);
    HttpContentReadResult refuse(HttpContentReadResult result, int status)
    {
        m_failureStatus = status;
        return result;
    }

private:
    int m_failureStatus = 0;
    qint64 m_maxLineLength = kMaxLineLength;
};

class HttpContentAbstractBodyReader : public HttpContentAbstractReader
{
public:
    HttpContentStage stage() const override { return HttpContentStage::Body; }
    // Hands the finished body to the stream reader's request record; false
    // when the body is not complete.
    virtual bool finish(HttpRequestStreamReader *streamReader) = 0;
};

} // namespace http_server_core_impl
