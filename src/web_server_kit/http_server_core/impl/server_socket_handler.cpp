#include "web_server_kit/http_server_core/impl/server_socket_handler.h"

#include "web_server_kit/http_server_core/http_request.h"
#include "web_server_kit/http_server_core/http_request_context.h"
#include "web_server_kit/http_server_core/http_server.h"
#include "web_server_kit/http_server_core/impl/http_request_stream_reader.h"
#include "web_server_kit/http_server_core/impl/http_response_stream_writer.h"

#include <QtCore/QDebug>
#include <QtCore/QMetaObject>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

#include <sys/socket.h>

#include <memory>

namespace http_server_core_impl {

// The server owns its connections, so that those still open when it ends go with it.
ServerSocketHandler::ServerSocketHandler(HttpServer *server, QTcpSocket *socket)
    : QObject(server)
    , m_server(server)
    , m_socket(socket)
    , m_reader(new HttpRequestStreamReader(socket, this, server->limits()))
    , m_writer(new HttpResponseStreamWriter(socket, this, server->limits().sendTimeoutMs))
    , m_limits(server->limits())
{
    socket->setParent(this);
    socket->setReadBufferSize(kHttpReadBufferSize);
    // Responses leave as they are written, not after the client acknowledges the previous segment.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, this, &QObject::deleteLater);
    connect(m_reader, &HttpRequestStreamReader::requestHeadReady, this,
            &ServerSocketHandler::onHttpRequestStreamReaderRequestHeadReady);
    connect(m_reader, &HttpRequestStreamReader::httpRequestReady, this,
            &ServerSocketHandler::onHttpRequestStreamReaderHttpRequestReady);
    connect(m_writer, &HttpResponseStreamWriter::finished, this,
            &ServerSocketHandler::onHttpResponseStreamWriterFinished);
    connect(m_reader, &HttpRequestStreamReader::error, this, &ServerSocketHandler::onHttpRequestStreamReaderError);
    connect(m_writer, &HttpResponseStreamWriter::error, this, &ServerSocketHandler::onHttpResponseStreamWriterError);

    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, &ServerSocketHandler::onIdleTimeout);
    // After the reader has taken what it can of the new bytes.
    connect(socket, &QIODevice::readyRead, this, &ServerSocketHandler::watchIdle);
    watchIdle();
}

ServerSocketHandler::~ServerSocketHandler()
{
    endLingering();
}

ServerSocketHandler::PendingResponse *ServerSocketHandler::findPending(const HttpRequestContext *context)
{
    for (PendingResponse &pending : m_pending) {
        if (pending.context == context)
            return &pending;
    }
    return nullptr;
}

void ServerSocketHandler::onHttpRequestStreamReaderRequestHeadReady(HttpRequest *request)
{
    m_idleTimer.stop();
    if (!m_server)
        return;
    const QPointer<HttpRequestContext> context = m_server->createHttpRequestContext(request);
    context->setParent(this);
    connect(context, &HttpRequestContext::responseReady, this, &ServerSocketHandler::onHttpRequestContextResponseReady);
    m_pending.append(PendingResponse{context, false});
    pauseReaderWhileBusy();

    // Responses wait until the decision on the body is taken, which may still change the head.
    m_inRequestHead = true;
    if (m_reader->refusalStatus() != 0) {
        // A body the reader cannot find the end of: refused before anyone looks at the request.
        context->response()->setStatusCode(HttpResponseStatusCode(m_reader->refusalStatus()));
        context->response()->send(QByteArray());
    } else {
        emit httpRequestHead(context);
    }
    if (!context) {
        m_inRequestHead = false;
        return;
    }

    PendingResponse *pending = findPending(context);
    bool answered = pending && pending->ready;
    if (!answered) {
        if (context->maxBodySize() >= 0)
            m_reader->setMaxBodySize(context->maxBodySize());
        if (m_reader->announcedBodySize() > m_reader->maxBodySize()) {
            context->response()->setStatusCode(HttpResponseStatusCode(413));
            context->response()->send(QByteArray());
            answered = true;
        }
    }
    if (answered && !m_reader->dropBody()) {
        // The body stays unread, so nothing after it can be read either.
        context->response()->headers().setHeader(QStringLiteral("Connection"), QStringLiteral("close"));
        if (m_socket)
            m_socket->setReadBufferSize(kHttpUnreadBodyReadBufferSize);
    } else if (!answered && pending && request->expectsContinue() && m_reader->announcedBodySize() != 0) {
        // The client sends its body only once told to; earlier responses go first.
        pending->continueDue = true;
    }
    m_inRequestHead = false;
    writeNextResponse();
}

void ServerSocketHandler::onHttpRequestStreamReaderHttpRequestReady(HttpRequest *request)
{
    m_idleTimer.stop();
    if (!m_server) {
        delete request;
        return;
    }
    // Normally the context made for the request's head.
    HttpRequestContext *context = qobject_cast<HttpRequestContext *>(request->parent());
    if (!context || !findPending(context)) {
        if (request->parent())
            return;
        context = m_server->createHttpRequestContext(request);
        context->setParent(this);
        connect(context, &HttpRequestContext::responseReady, this,
                &ServerSocketHandler::onHttpRequestContextResponseReady);
        m_pending.append(PendingResponse{context, false});
        pauseReaderWhileBusy();
    }
    emit httpRequest(context);
}

void ServerSocketHandler::onHttpRequestContextResponseReady()
{
    auto *context = qobject_cast<HttpRequestContext *>(sender());
    for (PendingResponse &pending : m_pending) {
        if (pending.context == context)
            pending.ready = true;
    }
    writeNextResponse();
}

void ServerSocketHandler::writeNextResponse()
{
    if (m_closing || m_inRequestHead || m_writer->isWriting())
        return;
    while (!m_pending.isEmpty() && !m_pending.first().context)
        m_pending.removeFirst();
    pauseReaderWhileBusy();
    if (!m_pending.isEmpty() && m_pending.first().continueDue && !m_pending.first().ready) {
        m_pending.first().continueDue = false;
        if (m_socket)
            m_socket->write(QByteArrayLiteral("HTTP/1.1 100 Continue\r\n\r\n"));
    }
    if (m_pending.isEmpty() || !m_pending.first().ready)
        return;
    HttpRequestContext *context = m_pending.takeFirst().context;
    pauseReaderWhileBusy();
    // The response may be released only once; later signals of it are ignored.
    disconnect(context, &HttpRequestContext::responseReady, this,
               &ServerSocketHandler::onHttpRequestContextResponseReady);
    if (!m_writer->writeResponse(context)) {
        qWarning() << "HttpResponseStreamWriter error occured.";
        closeSocket();
    }
}

void ServerSocketHandler::onHttpResponseStreamWriterFinished(bool keepAliveConnection)
{
    if (m_reader->isStopped() && m_pending.isEmpty()) {
        lingerAndClose();
        return;
    }
    if (keepAliveConnection) {
        writeNextResponse();
        watchIdle();
        return;
    }
    m_closing = true;
    QTimer::singleShot(0, this, &ServerSocketHandler::closeSocket);
}

void ServerSocketHandler::pauseReaderWhileBusy()
{
    m_reader->setPaused(m_pending.size() >= m_limits.maxPendingRequests);
}

bool ServerSocketHandler::isIdle() const
{
    return !m_closing && m_socket && m_reader->isIdle() && m_pending.isEmpty() && !m_writer->isWriting();
}

void ServerSocketHandler::watchIdle()
{
    if (!isIdle())
        m_idleTimer.stop();
    else if (!m_idleTimer.isActive())
        m_idleTimer.start(m_limits.idleTimeoutMs);
}

void ServerSocketHandler::onIdleTimeout()
{
    if (!isIdle())
        return;
    qDebug() << "Closing an HTTP connection idle for" << m_limits.idleTimeoutMs << "ms";
    closeSocket();
}

void ServerSocketHandler::lingerAndClose()
{
    m_closing = true;
    m_idleTimer.stop();
    if (!m_socket)
        return;
    // A TLS socket that can end its sending side alone says close_notify
    // first, so the client sees the answer end cleanly.
    if (m_socket->metaObject()->indexOfMethod("shutdownWrite()") >= 0)
        QMetaObject::invokeMethod(m_socket, "shutdownWrite", Qt::DirectConnection);
    else if (m_socket->socketDescriptor() >= 0)
        ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
    // What came before the answer is dropped without counting.
    m_socket->skip(m_socket->bytesAvailable());
    const QHostAddress client = m_socket->peerAddress();
    if (!m_server || !m_server->beginLingeringClose(client)) {
        qDebug() << "Closing a refused HTTP connection at once: too many linger";
        // The answer has been handed over; what the system still holds of it
        // leaves before the close unless the client does not read.
        m_socket->flush();
        if (m_socket->bytesToWrite() > 0)
            m_socket->abort();
        closeSocket();
        return;
    }
    m_isLingering = true;
    m_lingeringClient = client;
    auto dropped = std::make_shared<qint64>(0);
    m_lingerDrop = connect(m_socket, &QIODevice::readyRead, this, [this, dropped] {
        if (!m_socket)
            return;
        *dropped += m_socket->skip(m_socket->bytesAvailable());
        if (*dropped <= m_limits.lingeringDropBytes)
            return;
        // The client goes on sending its body. Closing now would send a reset,
        // which destroys the answer in its receive queue if it has not read it
        // yet: stop reading instead, so TCP holds the client back, and
        // close when the lingering time ends.
        disconnect(m_lingerDrop);
    });
    QTimer::singleShot(m_limits.lingeringCloseMs, this, [this] {
        endLingering();
        if (m_socket)
            m_socket->abort();
        closeSocket();
    });
}

void ServerSocketHandler::endLingering()
{
    if (!m_isLingering)
        return;
    m_isLingering = false;
    if (m_server)
        m_server->endLingeringClose(m_lingeringClient);
}

void ServerSocketHandler::onHttpRequestStreamReaderError()
{
    const int status = m_reader->failureStatus();
    if (status == 0 || m_closing) {
        // A client that sends too slowly or goes away: no fault of the server's.
        qWarning() << "HttpRequestStreamReader error occurred.";
        closeSocket();
        return;
    }
    HttpRequest *request = m_reader->failedRequest();
    if (request)
        qWarning() << "Answering" << status << "to an HTTP request whose body cannot be read";
    else
        qWarning() << "Answering" << status << "to a malformed HTTP request head";
    // The rest stays unread: the connection closes once the answers are out.
    if (m_socket)
        m_socket->setReadBufferSize(kHttpUnreadBodyReadBufferSize);
    if (!request) {
        answerRefusedHead(status);
        return;
    }
    const QPointer<HttpRequestContext> context = qobject_cast<HttpRequestContext *>(request->parent());
    const PendingResponse *pending = context ? findPending(context) : nullptr;
    if (pending && !pending->ready) {
        context->response()->setStatusCode(HttpResponseStatusCode(status));
        context->response()->headers().setHeader(QStringLiteral("Connection"), QStringLiteral("close"));
        // The application may say why; a released response may already be gone from the queue.
        emit httpRequestBodyRefused(context);
        pending = context ? findPending(context) : nullptr;
        if (pending && !pending->ready)
            context->response()->send(QByteArray());
        return;
    }
    // Answered already: its response goes out in turn, then the connection closes.
    if (m_pending.isEmpty() && !m_writer->isWriting())
        lingerAndClose();
}

void ServerSocketHandler::answerRefusedHead(int status)
{
    if (!m_server || !m_socket) {
        closeSocket();
        return;
    }
    // A stand-in for the request nobody could read; the application never sees it.
    auto *request = new HttpRequest(m_socket, HttpRequestMethod::Get, QString(), HttpHeaders());
    HttpRequestContext *context = m_server->createHttpRequestContext(request);
    context->setParent(this);
    connect(context, &HttpRequestContext::responseReady, this, &ServerSocketHandler::onHttpRequestContextResponseReady);
    m_pending.append(PendingResponse{context, false});
    context->response()->setStatusCode(HttpResponseStatusCode(status));
    context->response()->headers().setHeader(QStringLiteral("Connection"), QStringLiteral("close"));
    context->response()->send(QByteArray());
}

void ServerSocketHandler::onHttpResponseStreamWriterError()
{
    qWarning() << "HttpResponseStreamWriter error occured.";
    closeSocket();
}

void ServerSocketHandler::closeSocket()
{
    m_closing = true;
    if (!m_socket)
        return;
    m_socket->close();
    // A socket that was already unconnected emits no disconnected signal.
    if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState)
        m_socket->deleteLater();
}

} // namespace http_server_core_impl
