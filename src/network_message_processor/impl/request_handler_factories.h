#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

class KestroServer;
class RequestHandler;

namespace client_server_protocol {
class Request;
}

namespace network_message_processor_impl {

// A new handler for a request allowed before login, initialised with user id
// -1, the server, the connection id and no session; null (nothing created)
// for any other type. The caller connects and starts it.
RequestHandler *createPreLoginRequestHandler(const client_server_protocol::Request &request, KestroServer *server,
                                             const QByteArray &connectionId);

// A new handler for a request of a logged-in session, initialised with the
// user, the server, the connection id and the session id; null for a type
// without a post-login handler.
RequestHandler *createPostLoginRequestHandler(const client_server_protocol::Request &request, qint64 userId,
                                              const QByteArray &userSessionId, KestroServer *server,
                                              const QByteArray &connectionId);

} // namespace network_message_processor_impl
