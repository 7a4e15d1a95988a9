#pragma once

#include "web_server_kit/http_server_core/http_limits.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

class HttpRequestContext;
class QTcpSocket;

namespace http_server_core_impl {

class HttpResponseBodyReader;
class HttpResponseHeadersReader;

// Writes one response at a time to a connection: the head together with the
// first body piece in one write (so a small response leaves in one segment, one
// TLS record), then the body in pieces of at most 16384 bytes, each added only
// while the socket holds at most 8191 unsent bytes, driven by the socket's
// written-bytes signal. A Head request gets the head only. A response after
// which the connection closes (the request did not keep it alive, or the
// response already says so) carries "Connection: close". A response none of whose bytes leave for the
// send time-out ends in error(): a client that stops reading cannot hold the
// connection. Main thread only.
class HttpResponseStreamWriter : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kHeadPieceSize = 2048;
    static constexpr qint64 kBodyPieceSize = 16384;
    static constexpr qint64 kMaxUnsentBytes = 8191;

    HttpResponseStreamWriter(QTcpSocket *socket, QObject *parent, int sendTimeoutMs = HttpLimits().sendTimeoutMs);
    ~HttpResponseStreamWriter() override;

    // Starts writing the context's response; the writer takes the context and
    // releases it when done. False when it cannot start: the socket is gone,
    // the body cannot be read, the head cannot be built, or the first write
    // fails. The owner calls it only while the writer is idle.
    [[nodiscard]] bool writeResponse(HttpRequestContext *context);
    bool isWriting() const { return m_headReader != nullptr; }

    // Hands the next pieces to the socket; the count handed over, -1 on failure.
    Q_INVOKABLE qint64 write();

signals:
    // After the response's last byte has left the socket's buffer; true when
    // the connection stays open for the next request.
    void finished(bool keepAliveConnection);
    void error();

public slots:
    void onBytesWritten(qint64 count);

private:
    void reset();
    bool bodyAtEnd() const;

    QPointer<QTcpSocket> m_socket;
    QPointer<HttpRequestContext> m_context;
    HttpResponseHeadersReader *m_headReader = nullptr;
    HttpResponseBodyReader *m_bodyReader = nullptr;
    bool m_headOnly = false;
    bool m_keepAlive = false;
    bool m_reportingBytesWritten = false;
    // Restarted whenever bytes leave; runs only while a response is written.
    QTimer m_sendTimer;
    QMetaObject::Connection m_bytesWrittenConnection;
};

} // namespace http_server_core_impl
