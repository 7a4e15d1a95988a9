/*
 * Helpers that keep a connection bound to one user session: a connection counts as bound once it
 * carries a session id, and a session that a login just made is discarded when nothing uses it.
 */
#include "network_message_processor/impl/connection_binding.h"

#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "network_message_processor/impl/user_session_deletion.h"
#include "tcp_connection/tcp_connection.h"
#include "tcp_connection/tcp_connection_pool.h"

namespace network_message_processor_impl {

QString connectionAlreadyBoundText()
{
    return QStringLiteral("This connection is already bound to a user session; use a new connection to log in again.");
}

bool isConnectionBound(const TcpConnection *connectionOrNullptr)
{
    return connectionOrNullptr && !connectionOrNullptr->userSessionId().isEmpty();
}

void discardUnusedNewUserSession(KestroServer *server, UserSession *userSession, quint64 creationSerialBefore)
{
    // Left alone: a null session, one already scheduled for deletion, and one whose serial is not
    // past the one read before the login. For example, with 41 read before, session 42 is new and
    // session 40 stays.
    if (!userSession || userSession->creationSerial() <= creationSerialBefore
        || isUserSessionDeletionScheduled(userSession)) {
        return;
    }
    TcpConnectionPool *connectionPool = server ? server->tcpConnectionPool() : nullptr;
    // Any connection still bound to the session keeps it. Without a server or pool, this check is
    // skipped and the new session is deleted.
    if (connectionPool && !connectionPool->connectionsByUserSessionId(userSession->userSessionId()).isEmpty()) {
        return;
    }
    scheduleUserSessionDeletion(userSession);
}

} // namespace network_message_processor_impl
