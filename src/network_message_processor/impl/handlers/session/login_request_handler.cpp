/*
 * Runs a login as a chain of steps on the handler's thread. login picks the path inside one engine
 * operation, where the local check also answers. The directory check answers later through
 * signals. Both paths meet in completeUnlessGone and complete. The sessions a login creates are
 * told apart by the pool's creation serial taken before the attempt, so a failure or refusal can
 * end exactly those. Binding is checked before the attempt and again once its result is in,
 * because another request may bind the connection meanwhile.
 */
#include "network_message_processor/impl/handlers/session/login_request_handler.h"

#include "client_server_protocol/session/login_response.h"
#include "client_server_protocol/session/udp_crypt_key_changed_event.h"
#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "network_message_processor/impl/connection_binding.h"
#include "network_message_processor/impl/login_via_directory_server_routine.h"
#include "network_message_processor/impl/login_via_local_database_routine.h"
#include "network_message_processor/impl/user_session_deletion.h"
#include "persistent_data_entities/server_options/directory_server_options.h"
#include "persistent_data_entities/user/user.h"
#include "tcp_connection/tcp_connection.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>

#include <optional>

namespace network_message_processor_impl {

void LoginRequestHandler::start()
{
    // The lambda's context object is this handler, so a handler destroyed before the next turn
    // never runs login.
    QTimer::singleShot(0, this, [this] { login(); });
}

void LoginRequestHandler::login()
{
    // Checked first, so a bound connection costs no engine work and makes no session.
    if (isConnectionBound(tcpConnection())) {
        refuseOnBoundConnection();
        return;
    }
    std::optional<client_server_protocol::LoginResponse> response;
    UserSession *session = nullptr;
    UserSessionPool *pool = server()->userSessionPool();
    // Which sessions this login makes is told by their serial, so that a
    // login's cost does not grow with the sessions that exist.
    const quint64 creationSerialBefore = pool ? pool->lastCreationSerial() : 0;
    // Only set inside the operation; the directory routine itself is started after the operation
    // has ended.
    bool isDirectoryLogin = false;
    const bool completed = runEngineOperation([&] {
        Engine *engine = server()->engine();
        const User user = engine->userEngine()->findUserByUserName(m_request.userName());
        const DirectoryServerOptions options = engine->serverPropertyEngine()->directoryServerOptions();
        if (options.isDirectoryServerEnabled() && (user.isNull() || user.properties().isUserFromDirectoryServer())) {
            isDirectoryLogin = true;
            return;
        }
        auto *routine = new LoginViaLocalDatabaseRoutine(m_request, server());
        connect(routine, &LoginViaLocalDatabaseRoutine::done, this,
                [&](const client_server_protocol::LoginResponse &loginResponse, UserSession *userSession) {
                    response = loginResponse;
                    session = userSession;
                });
        routine->startAndDeleteLater();
        // The lambda captures locals by reference, so it is disconnected right after the start:
        // only a done emitted during startAndDeleteLater reaches response and session.
        routine->disconnect(this);
    });
    // Tested before the failure branch, since the directory path leaves response empty and would
    // otherwise count as a storage failure.
    if (completed && isDirectoryLogin) {
        loginViaDirectoryServer();
        return;
    }
    if (!completed || !response) {
        // A session made before the failure is one that no client knows of.
        if (pool) {
            // For example, with serial 41 before and sessions 42 and 43 made during the attempt,
            // both are scheduled for deletion and sessions up to 41 are untouched.
            for (UserSession *created : pool->userSessionsCreatedAfter(creationSerialBefore)) {
                scheduleUserSessionDeletion(created);
            }
        }
        answerStorageFailure();
        return;
    }
    completeUnlessGone(*response, session, creationSerialBefore);
}

void LoginRequestHandler::loginViaDirectoryServer()
{
    UserSessionPool *pool = server()->userSessionPool();
    // A fresh snapshot, because this path starts after login's own; the sessions the directory
    // routine makes are counted from here.
    const quint64 creationSerialBefore = pool ? pool->lastCreationSerial() : 0;
    auto *routine = new LoginViaDirectoryServerRoutine(m_request, server());
    connect(routine, &LoginViaDirectoryServerRoutine::done, this,
            [this, creationSerialBefore](const client_server_protocol::LoginResponse &loginResponse,
                                         UserSession *userSession) {
                completeUnlessGone(loginResponse, userSession, creationSerialBefore);
            });
    connect(routine, &LoginViaDirectoryServerRoutine::storageFailed, this, [this] { answerStorageFailure(); });
    routine->start();
}

void LoginRequestHandler::completeUnlessGone(const client_server_protocol::LoginResponse &loginResponse,
                                             UserSession *userSessionOrNullptr, quint64 creationSerialBefore)
{
    // A client whose connection went away meanwhile never learns of a new
    // session: nobody could use it.
    if (userSessionOrNullptr && !connectionId().isEmpty() && !tcpConnection()) {
        // Only a request that had a connection id and has lost its connection; the answer is still
        // finalized below, with nothing bound.
        discardUnusedNewUserSession(server(), userSessionOrNullptr, creationSerialBefore);
        userSessionOrNullptr = nullptr;
    }
    // Another login or a re-attach bound the connection while this one ran.
    if (userSessionOrNullptr && isConnectionBound(tcpConnection())) {
        // The session made for this login is ended, and the error response replaces the login
        // response.
        discardUnusedNewUserSession(server(), userSessionOrNullptr, creationSerialBefore);
        refuseOnBoundConnection();
        return;
    }
    complete(loginResponse, userSessionOrNullptr);
}

void LoginRequestHandler::complete(const client_server_protocol::LoginResponse &loginResponse,
                                   UserSession *userSessionOrNullptr)
{
    // The answer is finalized even when there is no connection left to bind.
    finalize(static_cast<client_server_protocol::Response *>(loginResponse.clone()));
    TcpConnection *connection = tcpConnection();
    // A failed or discarded login brings a null session, so the client gets the login response
    // only.
    if (!connection || !userSessionOrNullptr) {
        return;
    }
    // From here isConnectionBound holds for this connection, so later logins on it are refused.
    connection->setUserSessionId(userSessionOrNullptr->userSessionId());
    // A new session gets its first key on the next turn, announced by the server.
    if (!userSessionOrNullptr->udpCryptKey().isEmpty()) {
        connection->sendToClient(client_server_protocol::UdpCryptKeyChangedEvent(userSessionOrNullptr->udpCryptKey()));
    }
}

void LoginRequestHandler::refuseOnBoundConnection()
{
    qWarning() << "Login refused: the connection is already bound to a user session";
    const QSharedPointer<client_server_protocol::Response> refusal =
        client_server_protocol::NetworkMessage::createErrorResponse(
            m_request, client_server_protocol::ResponseError(connectionAlreadyBoundText()));
    // A null error response is passed to finalize as nullptr.
    finalize(refusal ? static_cast<client_server_protocol::Response *>(refusal->clone()) : nullptr);
}

} // namespace network_message_processor_impl
