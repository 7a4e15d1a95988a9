#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class HttpRequest;
class HttpRequestContext;
class HttpServer;
class QTcpSocket;

namespace http_server_core_impl {

class HttpRequestStreamReader;
class HttpResponseStreamWriter;

// Serves one connection: parses requests, hands each to the application as a
// context, and writes the responses whole and in request order, one at a
// time. Lives as long as its socket. Main thread only.
class ServerSocketHandler : public QObject
{
    Q_OBJECT

public:
    // Takes the socket over (it becomes a child of the handler).
    ServerSocketHandler(HttpServer *server, QTcpSocket *socket);
    ~ServerSocketHandler() override;

signals:
    void httpRequest(HttpRequestContext *context);

private slots:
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
    };

    // Starts the oldest response when it is ready and nothing is being written.
    void writeNextResponse();
    void closeSocket();

    QPointer<HttpServer> m_server;
    QPointer<QTcpSocket> m_socket;
    HttpRequestStreamReader *m_reader;
    HttpResponseStreamWriter *m_writer;
    // Contexts in request order whose responses have not started yet.
    QList<PendingResponse> m_pending;
    bool m_closing = false;
};

} // namespace http_server_core_impl
