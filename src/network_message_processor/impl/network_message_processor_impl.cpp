#include "network_message_processor/impl/network_message_processor_impl.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/core/response.h"
#include "client_server_protocol/core/response_error.h"
#include "client_server_protocol/core/server_error_event.h"
#include "engine/engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_expirer.h"
#include "kestro_server_core/user_session_pool.h"
#include "network_message_processor/impl/broadcast_handler_dispatch.h"
#include "network_message_processor/impl/frame_fitting_task.h"
#include "network_message_processor/impl/network_message_processor_stats.h"
#include "network_message_processor/impl/oversized_record.h"
#include "network_message_processor/impl/request_handler_factories.h"
#include "network_message_processor/impl/unanswered_window_requests.h"
#include "network_message_processor/permission_checker.h"
#include "network_message_processor/request_handler.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_interface/storage_exception.h"
#include "tcp_connection/tcp_connection.h"

#include <QtCore/QDebug>

namespace network_message_processor_impl {

NetworkMessageProcessorImpl::NetworkMessageProcessorImpl(KestroServer *server, QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_stats(new NetworkMessageProcessorStats(this))
{
    // Before the first request, so that the storage removes the file of every
    // attachment the engine deletes.
    AttachmentFileStorage::instance(server);
}

NetworkMessageProcessorImpl::~NetworkMessageProcessorImpl()
{
    // Answers being fitted for the pool are finished or dropped, then the
    // handlers waiting for them go, with whatever was posted to them.
    FrameFittingTask::stopAll();
    UnansweredWindowRequests::deleteAll();
}

void NetworkMessageProcessorImpl::onNetworkMessage(const client_server_protocol::NetworkMessage &networkMessage,
                                                   TcpConnection *connection)
{
    m_stats->onProcessingStarted();
    process(networkMessage, connection);
    m_stats->onProcessingFinished(networkMessage.type());
}

void NetworkMessageProcessorImpl::process(const client_server_protocol::NetworkMessage &networkMessage,
                                          TcpConnection *connection)
{
    if (!connection) {
        qCritical() << "NetworkMessage without a connection:" << networkMessage.toLogString();
        return;
    }
    try {
        dispatch(networkMessage, connection);
    } catch (const StorageException &exception) {
        // The engine calls of a handler roll back inside the handler; what
        // fails here is a read of the gate or the permission check.
        qCritical() << "Processing failed in the storage:" << networkMessage.type().name() << exception.toString();
        answerError(networkMessage, connection, RequestHandler::storageFailureText());
    }
}

void NetworkMessageProcessorImpl::dispatch(const client_server_protocol::NetworkMessage &networkMessage,
                                           TcpConnection *connection)
{
    // A request whose arguments did not read is answered like a refusal
    // instead of leaving its sender waiting; no handler sees it.
    if (networkMessage.isNull()) {
        qWarning() << "Refused a message whose arguments cannot be read:" << networkMessage.type().name();
        answerError(networkMessage, connection,
                    QStringLiteral("Cannot read the arguments of ") + networkMessage.type().name());
        return;
    }
    const bool isRequest = networkMessage.isRequest();
    const auto *request = isRequest ? static_cast<const client_server_protocol::Request *>(&networkMessage) : nullptr;
    // A record too large for the answers that list it is never stored.
    if (const QString text = oversizedRecordText(networkMessage); !text.isEmpty()) {
        qWarning() << "Refused a record too large for its answers:" << networkMessage.type().name() << text;
        answerError(networkMessage, connection, text);
        return;
    }
    if (request) {
        if (RequestHandler *handler =
                network_message_processor_impl::createPreLoginRequestHandler(*request, m_server, connection->connectionId())) {
            startHandler(handler, connection);
            return;
        }
    }

    UserSession *session = nullptr;
    if (!connection->userSessionId().isEmpty() && m_server->userSessionPool()) {
        session = m_server->userSessionPool()->findUserSessionByUserSessionId(connection->userSessionId());
    }
    if (!session && connection->userSessionId().isEmpty()) {
        connection->sendToClient(client_server_protocol::ServerErrorEvent(loginFirstText(networkMessage)));
        return;
    }
    // A session that ended (a logout, a deletion, a withdrawn sign-in) keeps
    // its connections a moment: from its end on, what they send is refused. A
    // request is answered, so that its sender does not wait for it.
    if (!session || !isSignInValid(*session)) {
        qInfo() << "Refused a message of a session that has ended:" << networkMessage.type().name();
        answerError(networkMessage, connection, loginFirstText(networkMessage));
        return;
    }
    if (UserSessionExpirer *expirer = session->userSessionExpirer()) {
        expirer->touch();
    }

    const Permission permission = checkPermission(networkMessage, session->userId());
    if (!permission.isGranted()) {
        answerError(networkMessage, connection, permission.toString());
        return;
    }

    if (request) {
        if (RequestHandler *handler = network_message_processor_impl::createPostLoginRequestHandler(
                *request, session->userId(), session->userSessionId(), m_server, connection->connectionId())) {
            startHandler(handler, connection);
            return;
        }
    }

    if (!request && dispatchToBroadcastHandler(networkMessage, m_server, session, connection)) {
        return;
    }

    connection->sendToClient(client_server_protocol::ServerErrorEvent(
        QStringLiteral("Unhandled case: ") + QString::number(networkMessage.type().toInt())));
}

bool NetworkMessageProcessorImpl::isSignInValid(const UserSession &session) const
{
    if (session.isSignInRevoked()) {
        return false;
    }
    const User user = m_server->engine()->userEngine()->findUserByUserId(session.userId());
    return !user.isNull() && user.status() == UserStatus::Active;
}

QString NetworkMessageProcessorImpl::loginFirstText(const client_server_protocol::NetworkMessage &networkMessage)
{
    // A message's text form quotes its strings whole: a refused post of a
    // long text would come back as an error of megabytes.
    constexpr qsizetype kMaxQuotedLength = 1024;
    QString quoted = networkMessage.toString();
    if (quoted.size() > kMaxQuotedLength) {
        quoted.truncate(quoted.at(kMaxQuotedLength - 1).isHighSurrogate() ? kMaxQuotedLength - 1 : kMaxQuotedLength);
        quoted += QStringLiteral("…");
    }
    return QStringLiteral("You need to login first to perform this action: ") + quoted;
}

Permission NetworkMessageProcessorImpl::checkPermission(const client_server_protocol::NetworkMessage &networkMessage,
                                                        qint64 userId)
{
    Engine *engine = m_server->engine();
    const Permission permission = PermissionChecker(userId, engine).checkPermission(networkMessage);
    if (!permission.isGranted()) {
        QString reason = permission.reason().isEmpty() ? QStringLiteral("Not specified") : permission.reason();
        // A reason may quote the message; a message with secrets goes to a log by its type name only.
        if (networkMessage.type().isNotForLogs()) {
            reason.replace(networkMessage.toString(), networkMessage.toLogString());
        }
        const QString userName = engine->userEngine()->findUserByUserId(userId).userName();
        qWarning() << QStringLiteral("Permission denied, operation '%1', user '%2', denial reason: '%3'")
                          .arg(networkMessage.type().name(), userName, reason);
    }
    return permission;
}

RequestHandler *NetworkMessageProcessorImpl::createPreLoginRequestHandler(const client_server_protocol::Request &request)
{
    return network_message_processor_impl::createPreLoginRequestHandler(request, m_server, QByteArray());
}

RequestHandler *NetworkMessageProcessorImpl::createPostLoginRequestHandler(
    const client_server_protocol::Request &request, qint64 userId, const QByteArray &userSessionId)
{
    return network_message_processor_impl::createPostLoginRequestHandler(request, userId, userSessionId, m_server,
                                                                         QByteArray());
}

void NetworkMessageProcessorImpl::startHandler(RequestHandler *handler, TcpConnection *connection)
{
    connect(handler, &RequestHandler::responseCreated, connection, &TcpConnection::sendToClientWithDeletion);
    handler->start();
}

void NetworkMessageProcessorImpl::answerError(const client_server_protocol::NetworkMessage &networkMessage,
                                              TcpConnection *connection, const QString &text)
{
    if (networkMessage.isRequest()) {
        const QSharedPointer<client_server_protocol::Response> errorResponse =
            client_server_protocol::NetworkMessage::createErrorResponse(
                static_cast<const client_server_protocol::Request &>(networkMessage),
                client_server_protocol::ResponseError(text));
        if (errorResponse) {
            connection->sendToClient(*errorResponse);
            return;
        }
    }
    connection->sendToClient(client_server_protocol::ServerErrorEvent(text));
}

} // namespace network_message_processor_impl
