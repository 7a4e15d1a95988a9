#pragma once

#include "client_server_protocol/session/login_request.h"
#include "network_message_processor/impl/typed_request_handler.h"

#include <QtCore/QList>

class UserSession;

namespace client_server_protocol {
class LoginResponse;
}

namespace network_message_processor_impl {

// Logs a client in, one event-loop turn after start. With the directory server
// enabled, a user who is unknown or comes from the directory is checked there
// (LoginViaDirectoryServerRoutine, answered when the directory has answered);
// everyone else against the user table (LoginViaLocalDatabaseRoutine).
// On success the handler's connection, if it still exists, is bound to the
// session. A connection already bound to a session (by an earlier login or a
// re-attach, also one that finished while this login ran) is refused with the
// login's error response, and a session made for the refused login is ended. The check runs as one engine operation: a storage failure answers
// the request's error response and leaves no session behind.
class LoginRequestHandler : public TypedRequestHandler<client_server_protocol::LoginRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    void start() override;

private:
    void login();
    void loginViaDirectoryServer();
    void completeUnlessGone(const client_server_protocol::LoginResponse &loginResponse,
                            UserSession *userSessionOrNullptr, quint64 creationSerialBefore);
    void complete(const client_server_protocol::LoginResponse &loginResponse, UserSession *userSessionOrNullptr);
    void refuseOnBoundConnection();
};

} // namespace network_message_processor_impl
