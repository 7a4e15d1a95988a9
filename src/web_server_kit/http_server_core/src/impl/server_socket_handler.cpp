/*
 * Connects one socket to the server by owning a request reader and a response writer on it, both
 * children of the handler. Each parsed request becomes a context, parented to the handler, that is
 * queued in m_pending in arrival order and handed to the application through httpRequest. When a
 * context signals responseReady it is marked ready, but writeNextResponse only writes the queue's
 * head, and only while the writer is idle; the writer's finished signal pulls the next one. The
 * socket's disconnect deletes the socket, and the socket's destruction deletes the handler.
 */
#include "web_server_kit/http_server_core/src/impl/server_socket_handler.h"

#include "web_server_kit/http_server_core/src/http_request_context.h"
#include "web_server_kit/http_server_core/src/http_server.h"
#include "web_server_kit/http_server_core/src/impl/http_request_stream_reader.h"
#include "web_server_kit/http_server_core/src/impl/http_response_stream_writer.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

namespace http_server_core_impl {

ServerSocketHandler::ServerSocketHandler(HttpServer *server, QTcpSocket *socket)
    : m_server(server)
    , m_socket(socket)
    , m_reader(new HttpRequestStreamReader(socket, this))
    , m_writer(new HttpResponseStreamWriter(socket, this))
{
    socket->setParent(this);
    // Deleting the socket then deletes the handler too, through the next connection.
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, this, &QObject::deleteLater);
    connect(m_reader, &HttpRequestStreamReader::httpRequestReady, this,
            &ServerSocketHandler::onHttpRequestStreamReaderHttpRequestReady);
    connect(m_writer, &HttpResponseStreamWriter::finished, this,
            &ServerSocketHandler::onHttpResponseStreamWriterFinished);
    connect(m_reader, &HttpRequestStreamReader::error, this, &ServerSocketHandler::onHttpRequestStreamReaderError);
    connect(m_writer, &HttpResponseStreamWriter::error, this, &ServerSocketHandler::onHttpResponseStreamWriterError);
}

ServerSocketHandler::~ServerSocketHandler() = default;

void ServerSocketHandler::onHttpRequestStreamReaderHttpRequestReady(HttpRequest *request)
{
    // With the server gone, no context can be made, so the request is dropped and nothing is
    // queued.
    if (!m_server) {
        delete request;
        return;
    }
    HttpRequestContext *context = m_server->createHttpRequestContext(request);
    context->setParent(this);
    connect(context, &HttpRequestContext::responseReady, this, &ServerSocketHandler::onHttpRequestContextResponseReady);
    // The append order fixes the response order, whatever order the application answers in.
    m_pending.append(PendingResponse{context, false});
    emit httpRequest(context);
}

void ServerSocketHandler::onHttpRequestContextResponseReady()
{
    auto *context = qobject_cast<HttpRequestContext *>(sender());
    // A context answered ahead of older ones is only marked; it waits until it reaches the head.
    for (PendingResponse &pending : m_pending) {
        if (pending.context == context)
            pending.ready = true;
    }
    writeNextResponse();
}

void ServerSocketHandler::writeNextResponse()
{
    if (m_closing || m_writer->isWriting())
        return;
    // Destroyed contexts are dropped from the head, so a deleted context cannot hold the queue
    // back for good.
    while (!m_pending.isEmpty() && !m_pending.first().context)
        m_pending.removeFirst();
    if (m_pending.isEmpty() || !m_pending.first().ready)
        return;
    HttpRequestContext *context = m_pending.takeFirst().context;
    // The response may be released only once; later signals of it are ignored.
    disconnect(context, &HttpRequestContext::responseReady, this,
               &ServerSocketHandler::onHttpRequestContextResponseReady);
    // A failed start closes the connection; the remaining queued responses are never written.
    if (!m_writer->writeResponse(context)) {
        qCritical() << "HttpResponseStreamWriter error occured.";
        closeSocket();
    }
}

void ServerSocketHandler::onHttpResponseStreamWriterFinished(bool keepAliveConnection)
{
    if (keepAliveConnection) {
        writeNextResponse();
        return;
    }
    // m_closing stops writeNextResponse at once, while the close itself runs on the next
    // event-loop turn, outside the writer's signal.
    m_closing = true;
    QTimer::singleShot(0, this, &ServerSocketHandler::closeSocket);
}

void ServerSocketHandler::onHttpRequestStreamReaderError()
{
    qCritical() << "HttpRequestStreamReader error occurred.";
    closeSocket();
}

void ServerSocketHandler::onHttpResponseStreamWriterError()
{
    qCritical() << "HttpResponseStreamWriter error occured.";
    closeSocket();
}

void ServerSocketHandler::closeSocket()
{
    // The flag is set even when the socket is already gone, so no further response is started.
    m_closing = true;
    if (!m_socket)
        return;
    m_socket->close();
    // A socket that was already unconnected emits no disconnected signal.
    if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState)
        m_socket->deleteLater();
}

} // namespace http_server_core_impl
