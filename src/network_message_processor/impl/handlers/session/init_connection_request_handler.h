#pragma once

#include "client_server_protocol/session/init_connection_request.h"
#include "network_message_processor/impl/typed_request_handler.h"

#include <QtCore/QPointer>

class UserSession;

namespace network_message_processor_impl {

// Binds the connection to an existing user session by the session's id, so a
// reconnecting client goes on without a new login: status 0 when the session
// exists, 1 otherwise. The id is the only credential. A connection bound to
// another session keeps it and the request is refused with its error
// response; the id of the connection's own session answers 0 again.
//
// After the answer, a connection that this request bound gets the session's
// current UDP key, as at login, so its audio is readable at once.
class InitConnectionRequestHandler : public TypedRequestHandler<client_server_protocol::InitConnectionRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    void start() override;
    client_server_protocol::Response *handle() override;

private:
    QPointer<UserSession> m_boundUserSession;
};

} // namespace network_message_processor_impl
