/*
 * Announces session lifecycle changes to the connections TcpConnectionFinder finds for the
 * session's user. Pool and connection signals are turned into queued sends. Created, bound and
 * last-connection reactions capture the session id and look the session up again when the step
 * runs, so a session ended in between sends nothing. The deleted reaction captures the user id and
 * hash instead, because by then the session has left the pool's lookups. Each message is built
 * from toUserSessionInfo when it is sent, not when the signal fired.
 */
#include "kestro_server_core/user_session_info_watcher.h"

#include "client_server_protocol/session/user_session_created_event.h"
#include "client_server_protocol/session/user_session_deleted_event.h"
#include "client_server_protocol/session/user_session_info_updated_event.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/tcp_connection_finder.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "tcp_connection/tcp_connection.h"
#include "tcp_connection/tcp_connection_pool.h"

#include <QtCore/QTimer>

UserSessionInfoWatcher::UserSessionInfoWatcher(KestroServer *server)
    : QObject(server)
    , m_server(server)
{
    // Each reaction is queued so that it sees the finished change; the ids
    // are copied now, the session may be gone when the step runs.
    const UserSessionPool *userSessionPool = m_server->userSessionPool();
    connect(userSessionPool, &UserSessionPool::userSessionCreated, this, [this](UserSession *userSession) {
        // The zero-delay step is bound to this watcher, so Qt drops it if the watcher is destroyed
        // first.
        QTimer::singleShot(0, this, [this, userSessionId = userSession->userSessionId()] {
            sendUserSessionCreatedEvent(userSessionId);
        });
    });
    connect(m_server->tcpConnectionPool(), &TcpConnectionPool::userSessionIdSet, this,
            [this](TcpConnection *connection) {
                // Binding a connection can change the address toUserSessionInfo reports, so the
                // info is sent again.
                QTimer::singleShot(0, this, [this, userSessionId = connection->userSessionId()] {
                    sendUserSessionInfoUpdatedEvent(userSessionId);
                });
            });
    // At the end of the session, not when its connections close a moment later.
    connect(userSessionPool, &UserSessionPool::userSessionEnded, this,
            [this](UserSession *userSession) {
                QTimer::singleShot(0, this,
                                   [this, userId = userSession->userId(), hash = userSession->userSessionIdHash()] {
                                       sendUserSessionDeletedEvent(userId, hash);
                                   });
            });
    connect(userSessionPool, &UserSessionPool::lastConnectionForUserSessionIsAboutToBeDestroyed, this,
            [this](UserSession *userSession) {
                // Sends updated info rather than a deletion; whether the session survives is
                // decided after this signal, and a session gone by the time the step runs sends
                // nothing.
                QTimer::singleShot(0, this, [this, userSessionId = userSession->userSessionId()] {
                    sendUserSessionInfoUpdatedEvent(userSessionId);
                });
            });
}

UserSessionInfoWatcher::~UserSessionInfoWatcher() = default;

void UserSessionInfoWatcher::sendUserSessionCreatedEvent(const QByteArray &userSessionId)
{
    const UserSession *userSession = m_server->userSessionPool()->findUserSessionByUserSessionId(userSessionId);
    // Null when the session ended between the signal and this step.
    if (!userSession) {
        return;
    }
    TcpConnectionFinder(m_server)
        .tcpConnectionsByUserId(userSession->userId())
        .sendToAll(client_server_protocol::UserSessionCreatedEvent(userSession->toUserSessionInfo()));
}

void UserSessionInfoWatcher::sendUserSessionInfoUpdatedEvent(const QByteArray &userSessionId)
{
    const UserSession *userSession = m_server->userSessionPool()->findUserSessionByUserSessionId(userSessionId);
    if (!userSession) {
        return;
    }
    TcpConnectionFinder(m_server)
        .tcpConnectionsByUserId(userSession->userId())
        .sendToAll(client_server_protocol::UserSessionInfoUpdatedEvent(userSession->toUserSessionInfo()));
}

void UserSessionInfoWatcher::sendUserSessionDeletedEvent(qint64 userId, const QByteArray &userSessionIdHash)
{
    // No lookup here: the session is already out of the pool, so the captured values are all there
    // is.
    TcpConnectionFinder(m_server)
        .tcpConnectionsByUserId(userId)
        .sendToAll(client_server_protocol::UserSessionDeletedEvent(userSessionIdHash));
}
