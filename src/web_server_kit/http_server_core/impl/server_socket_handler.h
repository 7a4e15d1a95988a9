#pragma once

#include "web_server_kit/http_server_core/http_limits.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>

class HttpRequest;
class HttpRequestContext;
class HttpServer;
class QTcpSocket;

namespace http_server_core_impl {

class HttpRequestStreamReader;
class HttpResponseStreamWriter;

// Serves one connection: parses requests, hands each to the application as a
// context (first with its head, then complete), and writes the responses
// whole and in request order, one at a time. A client that expects
// "100 Continue" gets it once the body is going to be read and the responses
// before are out. A connection idle between requests for the limits' idle
// time is closed. Lives as long as its socket.
// Main thread only.
class ServerSocketHandler : public QObject
{
    Q_OBJECT

public:
    // Takes the socket over (it becomes a child of the handler).
    ServerSocketHandler(HttpServer *server, QTcpSocket *socket);
    ~ServerSocketHandler() override;

signals:
    void httpRequestHead(HttpRequestContext *context);
    void httpRequest(HttpRequestContext *context);
    void httpRequestBodyRefused(HttpRequestContext *context);

private slots:
    void onHttpRequestStreamReaderRequestHeadReady(HttpRequest *request);
    void onHttpRequestStreamReaderHttpRequestReady(HttpRequest *request);
    void onHttpResponseStreamWriterFinished(bool keepAliveConnection);
    void onHttpRequestContextResponseReady();
    void onHttpRequestStreamReaderError();
    void onHttpResponseStreamWriterError();

private:
    struct PendingResponse
    {
        QPointer<HttpRequestContext> context;
        bool ready = false;
        // "100 Continue" is owed as soon as the responses before it are out.
        bool continueDue = false;
    };

    PendingResponse *findPending(const HttpRequestContext *context);
    // Starts the oldest response when it is ready and nothing is being written.
    void writeNextResponse();
    // Holds the reader back while the application has too many requests to answer.
    void pauseReaderWhileBusy();
    // Nothing under way: no request begun, no response waiting or being written.
    bool isIdle() const;
    // Runs the idle time-out exactly while the connection is idle.
    void watchIdle();
    void onIdleTimeout();
    // Ends sending, drops what the client still sends for a while (closing at
    // once when it sends more than the limits allow), then closes:
    // for a connection whose last request body was left unread. When its
    // client or the server has as many lingering as the limits allow, it
    // closes at once instead.
    void lingerAndClose();
    // Gives the lingering place back to the server, once.
    void endLingering();
    void closeSocket();
    // Answers a request head the reader refused, after the responses before it.
    void answerRefusedHead(int status);

    QPointer<HttpServer> m_server;
    QPointer<QTcpSocket> m_socket;
    HttpRequestStreamReader *m_reader;
    HttpResponseStreamWriter *m_writer;
    // Contexts in request order whose responses have not started yet.
    QList<PendingResponse> m_pending;
    HttpLimits m_limits;
    QTimer m_idleTimer;
    // While the application looks at a head, responses wait.
    bool m_inRequestHead = false;
    bool m_closing = false;
    // Drops what the client sends while lingering, up to the limits' bound.
    QMetaObject::Connection m_lingerDrop;
    // Set while the connection holds one of the server's lingering places.
    bool m_isLingering = false;
    QHostAddress m_lingeringClient;
};

} // namespace http_server_core_impl
