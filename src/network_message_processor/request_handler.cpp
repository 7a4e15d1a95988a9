/*
 * Runs a handler's work and sends its one answer. start wraps handle() in a single engine
 * operation, then emits the response and schedules deletion; on a storage failure it answers with
 * the typed error response or a ServerErrorEvent instead. Every exit goes through emitResponse,
 * which lets at most one response out per handler. runEngineOperation dereferences m_server, so
 * init must have run before start.
 */
#include "network_message_processor/request_handler.h"

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/core/response.h"
#include "client_server_protocol/core/response_error.h"
#include "client_server_protocol/core/server_error_event.h"
#include "engine/engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session_pool.h"
#include "storage/storage_interface/storage_exception.h"
#include "tcp_connection/tcp_connection.h"
#include "tcp_connection/tcp_connection_pool.h"

#include <QtCore/QDebug>
#include <QtCore/QMetaMethod>

RequestHandler::RequestHandler()
    : QObject(nullptr)
{
}

RequestHandler::~RequestHandler() = default;

void RequestHandler::start()
{
    client_server_protocol::Response *response = nullptr;
    // Captured by reference because the response is emitted only after runOperation returns, once
    // the operation's writes and events are done.
    if (!runEngineOperation([this, &response] { response = handle(); })) {
        // When handle() itself threw, response is still null and this delete does nothing;
        // otherwise the returned response gives way to the error answer.
        delete response;
        answerStorageFailure();
        return;
    }
    if (response) {
        emitResponse(response);
    }
    // Even when handle() returned null and nothing was sent, the handler is still deleted through
    // the event loop.
    deleteLater();
}

client_server_protocol::Response *RequestHandler::handle()
{
    return nullptr;
}

void RequestHandler::init(qint64 userId, KestroServer *server, const QByteArray &connectionId,
                          const QByteArray &userSessionId)
{
    m_userId = userId;
    m_server = server;
    m_connectionId = connectionId;
    m_userSessionId = userSessionId;
}

TcpConnection *RequestHandler::tcpConnection() const
{
    if (m_connectionId.isEmpty() || !m_server || !m_server->tcpConnectionPool()) {
        return nullptr;
    }
    return m_server->tcpConnectionPool()->findConnectionByConnectionId(m_connectionId);
}

bool RequestHandler::isAnswerCompressed() const
{
    const TcpConnection *connection = tcpConnection();
    return connection && connection->isCompressionOffered();
}

UserSession *RequestHandler::userSession() const
{
    if (m_userSessionId.isEmpty() || !m_server || !m_server->userSessionPool()) {
        return nullptr;
    }
    return m_server->userSessionPool()->findUserSessionByUserSessionId(m_userSessionId);
}

QString RequestHandler::storageFailureText()
{
    return QStringLiteral("Internal server error: the request could not be carried out.");
}

void RequestHandler::finalize(client_server_protocol::Response *response)
{
    emitResponse(response);
    deleteLater();
}

bool RequestHandler::runEngineOperation(const std::function<void()> &work)
{
    try {
        m_server->engine()->runOperation(work);
        return true;
    } catch (const StorageException &exception) {
        qCritical() << "Request failed in the storage:" << request().type().name() << exception.toString();
        return false;
    }
}

void RequestHandler::answerStorageFailure()
{
    const QSharedPointer<client_server_protocol::Response> errorResponse =
        client_server_protocol::NetworkMessage::createErrorResponse(
            request(), client_server_protocol::ResponseError(storageFailureText()));
    if (errorResponse) {
        // Cloned so that the emitted pointer carries ownership to the receiver, while the shared
        // pointer frees its own copy.
        emitResponse(static_cast<client_server_protocol::Response *>(errorResponse->clone()));
    } else if (TcpConnection *connection = tcpConnection()) {
        // Reached when createErrorResponse gives null; without a connection either, nothing is
        // sent.
        connection->sendToClient(client_server_protocol::ServerErrorEvent(storageFailureText()));
    }
    deleteLater();
}

void RequestHandler::emitResponse(client_server_protocol::Response *response)
{
    if (!response) {
        return;
    }
    // A second answer, such as finalize after one already went out, is logged and deleted; the
    // first one stands.
    if (m_isResponseEmitted) {
        qCritical() << "A second response of one handler is dropped:" << response->toLogString();
        delete response;
        return;
    }
    m_isResponseEmitted = true;
    // Without a receiver, ownership cannot pass, so the response is deleted. The flag is already
    // set, so it still counts as the handler's answer.
    if (!isSignalConnected(QMetaMethod::fromSignal(&RequestHandler::responseCreated))) {
        delete response;
        return;
    }
    emit responseCreated(response);
}
