/*
 * Runs a login synchronously against the user engine: startAndDeleteLater looks the user up,
 * checks status and then password, and either emits a failure through finish or picks a session,
 * reusing a mobile one found by findReusableMobileSession or creating one in the pool. The routine
 * keeps only the request and an unguarded server pointer, so the server has to outlive the call.
 */
#include "network_message_processor/impl/login_via_local_database_routine.h"

#include "engine/engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "network_message_processor/impl/user_session_deletion.h"
#include "persistent_data_entities/user/user.h"

#include <QtCore/QDebug>

namespace network_message_processor_impl {

LoginViaLocalDatabaseRoutine::LoginViaLocalDatabaseRoutine(const client_server_protocol::LoginRequest &loginRequest,
                                                           KestroServer *server)
    : QObject(nullptr)
    , m_loginRequest(loginRequest)
    , m_server(server)
{
}

LoginViaLocalDatabaseRoutine::~LoginViaLocalDatabaseRoutine() = default;

void LoginViaLocalDatabaseRoutine::startAndDeleteLater()
{
    // Scheduled first, so every return path, including an exception thrown by the engine, still
    // deletes the routine on the next event-loop turn.
    deleteLater();
    const User user = m_server->engine()->userEngine()->findUserByUserName(m_loginRequest.userName());
    if (user.isNull()) {
        finish(LoginResponseStatus::NoSuchUserError);
        return;
    }
    if (user.status() != UserStatus::Active) {
        finish(LoginResponseStatus::AccountIsNotActiveError);
        return;
    }
    // The stored hash itself is accepted too: saved clients send it.
    const QString &password = m_loginRequest.password();
    // With stored hash H, sending H itself or a password whose hash is H both pass; anything else
    // fails.
    if (password != user.passwordHash() && User::hashPassword(password) != user.passwordHash()) {
        finish(LoginResponseStatus::InvalidPasswordError);
        return;
    }
    UserSessionPool *pool = m_server->userSessionPool();
    // A reused session's existing id goes back in the response just as a new one would.
    UserSession *session = findReusableMobileSession(user.userId());
    if (session) {
        qDebug() << "UserSession found for" << m_loginRequest.clientType().name() << "mobile device";
    } else {
        // Non-mobile clients always reach this branch, so each of their logins adds a new session
        // to the pool.
        session = pool->createUserSession(user.userId(), UserSession::generateUserSessionId(),
                                          m_loginRequest.clientType(), m_loginRequest.clientDeviceToken(), QString(),
                                          QByteArray(), m_loginRequest.isClientSignedByProductionCertificate());
    }
    emit done(client_server_protocol::LoginResponse(m_loginRequest.requestId(),
                                                    LoginResponseStatus::Success,
                                                    session->userSessionId(), user.userId(),
                                                    m_server->settings().isCloudModeEnabled()),
              session);
}

void LoginViaLocalDatabaseRoutine::finish(LoginResponseStatus status)
{
    emit done(client_server_protocol::LoginResponse(m_loginRequest.requestId(), status, QByteArray(), -1,
                                                    m_server->settings().isCloudModeEnabled()),
              nullptr);
}

UserSession *LoginViaLocalDatabaseRoutine::findReusableMobileSession(qint64 userId) const
{
    // Only mobile clients may reuse a session.
    if (!m_loginRequest.clientType().isMobile()) {
        return nullptr;
    }
    const QList<UserSession *> sessions = m_server->userSessionPool()->userSessionsByUserId(userId);
    // The first match in the pool's order wins; a session whose deletion is scheduled or whose
    // sign-in was revoked is passed over, so the client gets a fresh session rather than one about
    // to be refused.
    for (UserSession *session : sessions) {
        if (session->clientType() == m_loginRequest.clientType()
            && session->clientDeviceToken() == m_loginRequest.clientDeviceToken()
            && !isUserSessionDeletionScheduled(session) && !session->isSignInRevoked()) {
            return session;
        }
    }
    return nullptr;
}

} // namespace network_message_processor_impl
