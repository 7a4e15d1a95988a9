#pragma once

#include "web_server_kit/http_server_core/http_content_read_result.h"
#include "web_server_kit/http_server_core/http_limits.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <memory>

class HttpRequest;
class QIODevice;

namespace http_server_core_impl {

class HttpContentAbstractReader;
class HttpContentAbstractBodyReader;
struct HttpRequestData;

// Turns the bytes arriving on one connection into requests, one after another:
// request line, header block, body. Each request is announced with its head
// (requestHeadReady), before any of its body is read, and emitted again as
// soon as its last byte is in (httpRequestReady), without waiting for earlier
// responses. A body is framed by Content-Length (whatever the method) or by
// chunked transfer coding (decoded); a multipart form is one such body, read
// into its parts, and what follows its close delimiter within the length is
// dropped. A body whose end cannot be found that way is not read
// (refusalStatus), so its bytes are never taken for a request. After a
// request that does not keep the connection alive no further request is read.
// A request head that breaks the syntax or a limit, or names no single host,
// ends in error() with the failureStatus it is answered with (400, 414, 431,
// 501, 505), and so does a chunked or multipart body past its limit or broken,
// or a form that ends before its close delimiter (413, 400): reading
// stops, and the owner answers before closing. An unreadable device, a
// request head not complete in time from its first byte, and a body not
// complete in time from its head discard what the device holds and end in
// error() without a status; the owner closes the connection.
// Main thread only.
class HttpRequestStreamReader : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxDefinedSizeBody = HttpLimits().maxBodySize;
    static constexpr qint64 kMultipartReadBufferSize = kHttpReadBufferSize;

    // Reads from the device (not owned). When it already holds bytes, the
    // first parse runs on the next event-loop turn.
    HttpRequestStreamReader(QIODevice *device, QObject *parent, const HttpLimits &limits = HttpLimits());
    ~HttpRequestStreamReader() override;

    // The time a request head may take from its first byte; for tests.
    void setRequestHeadTimeout(int ms) { m_limits.requestHeadTimeoutMs = ms; }
    void setLimits(const HttpLimits &limits);

    HttpRequestData *requestData() const { return m_data.get(); }

    // What a receiver of requestHeadReady may ask, before it returns.
    // The body size the announced one must not exceed and the read one must
    // not pass; the limits' maxBodySize until set, never above it.
    void setMaxBodySize(qint64 bytes);
    qint64 maxBodySize() const { return m_maxBodySize; }
    // The body's size as its head announces it: 0 for none, -1 when unknown
    // until it is read (a chunked body) or never read (refused).
    qint64 announcedBodySize() const { return m_announcedBodySize; }
    // Non-zero when the head's body framing is one the reader will not read:
    // the status to answer with (411 for a multipart form that is chunked or
    // without Content-Length, or a typed body without any length, 400 for
    // chunked coding beside a Content-Length or a Content-Length that is not
    // one plain number, 501 for another transfer coding). Unless the receiver answers, reading then stops.
    int refusalStatus() const { return m_refusalStatus; }
    // The request was answered from its head: its body is read and dropped
    // when it is small and the client sends it unasked (true: the connection
    // goes on with the next request), otherwise reading stops for good (false).
    bool dropBody();
    // Set when error() ends a request the client sent wrongly: the status it
    // is to be answered with, and, for a chunked or multipart body (413 past
    // the body limit, 400 for broken syntax), its request while it is still
    // held elsewhere; null for a refused head, which reached nobody. Reading
    // has stopped for good then.
    int failureStatus() const { return m_failureStatus; }
    HttpRequest *failedRequest() const;

    // While paused, the reader starts no new request; the bytes wait in the
    // device and no head time runs for them.
    void setPaused(bool paused);
    // No more requests will be read from this connection.
    bool isStopped() const { return m_stopped; }
    // Between requests, with no byte of the next one in.
    bool isIdle() const;

signals:
    // The request's head; its body and parts are not there yet. The request
    // stays the reader's unless the receiver adopts it (gives it a parent).
    void requestHeadReady(HttpRequest *request);
    // The complete request, handed over; without parent unless it was
    // adopted at its head. Not emitted for a request whose body was dropped.
    void httpRequestReady(HttpRequest *request);
    void error();

public slots:
    void onTcpSocketReadyRead();

private:
    enum class BodyKind { None, DefinedSize, Chunked, Multipart };

    // Reads the body's framing from the head; one that is not read (unknown
    // or refused) sets m_refusalStatus.
    void readBodyFraming();
    void readTransferCoding();
    std::unique_ptr<HttpContentAbstractBodyReader> createBodyReader() const;
    // Announces the head and starts the body; false when reading must end
    // (an error was reported, or the body is not read).
    bool startBody();
    void completeRequest();
    void reset();
    void fail();
    // A reader's failure: a chunked or multipart body's stops reading and
    // keeps its status for the answer, any other discards the connection's bytes.
    void failOn(HttpContentReadResult result);
    // A request head refused with a status: reading stops, the owner answers.
    void refuseHead(int status);
    bool hasValidHost() const;
    void stop();
    void onRequestHeadTimeout();
    void onBodyTimeout();

    QPointer<QIODevice> m_device;
    HttpLimits m_limits;
    std::unique_ptr<HttpRequestData> m_data;
    std::unique_ptr<HttpContentAbstractReader> m_contentReader;
    // The request announced with its head; owned here until adopted or handed over.
    QPointer<HttpRequest> m_request;
    BodyKind m_bodyKind = BodyKind::None;
    qint64 m_announcedBodySize = 0;
    qint64 m_maxBodySize = 0;
    bool m_dropBody = false;
    int m_refusalStatus = 0;
    int m_failureStatus = 0;
    QPointer<HttpRequest> m_failedRequest;
    bool m_stopped = false;
    // The last request the client sends on this connection has been read.
    bool m_lastRequestRead = false;
    bool m_paused = false;
    QTimer m_headTimer;
    QTimer m_bodyTimer;
};

} // namespace http_server_core_impl
