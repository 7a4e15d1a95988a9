#pragma once

#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "client_server_protocol/session/login_response_status.h"

#include <QtCore/QObject>

class KestroServer;
class UserSession;

namespace network_message_processor_impl {

// Checks a login against the user table and, on success, finds or makes the
// user session:
//   no user by the name exactly as sent          NoSuchUserError
//   an account that is not Active                AccountIsNotActiveError (before the password)
//   a password whose hash (or which itself)      InvalidPasswordError
//   differs from the stored hash
//   else Success: a mobile client (Android, iOS) gets back its session of the
//   same client type and device token when it has one that is not about to
//   end; every other login gets a new session.
// Failures carry user id -1 and an empty session id.
//
// Made without parent; startAndDeleteLater runs the check and emits done
// before it returns, and the routine is deleted on the next turn. Main thread
// only. A StorageException of the engine passes to the caller.
class LoginViaLocalDatabaseRoutine : public QObject
{
    Q_OBJECT

public:
    LoginViaLocalDatabaseRoutine(const client_server_protocol::LoginRequest &loginRequest, KestroServer *server);
    ~LoginViaLocalDatabaseRoutine() override;

    void startAndDeleteLater();

signals:
    // Once; the session is null for a failure.
    void done(const client_server_protocol::LoginResponse &loginResponse, UserSession *userSessionOrNullptr);

private:
    void finish(LoginResponseStatus status);
    UserSession *findReusableMobileSession(qint64 userId) const;

    const client_server_protocol::LoginRequest m_loginRequest;
    KestroServer *m_server;
};

} // namespace network_message_processor_impl
