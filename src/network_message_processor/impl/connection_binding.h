#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

class KestroServer;
class TcpConnection;
class UserSession;

namespace network_message_processor_impl {

// A connection belongs to one user session for its whole life, so that every
// request it carries names the same user. A login or a re-attach on a
// connection that already has a session is refused with this text; the
// client opens a new connection instead.
QString connectionAlreadyBoundText();

// True when the connection exists and is bound to a session.
bool isConnectionBound(const TcpConnection *connectionOrNullptr);

// Ends a session that a login made but no client can use: one made after
// the pool's lastCreationSerial() read before the login (creationSerialBefore)
// and that no connection is bound to. A session that existed before, or that
// another connection uses, stays.
void discardUnusedNewUserSession(KestroServer *server, UserSession *userSession, quint64 creationSerialBefore);

} // namespace network_message_processor_impl
