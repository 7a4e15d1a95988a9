#pragma once

#include "http_request_processor/impl/user_auth_result.h"

#include <QtCore/QObject>
#include <QtCore/QString>

class HttpRequestContext;
class KestroServer;

namespace http_request_processor_impl {

// Decides which user sent a web API request: an "Authorization" header with
// "Bearer <hex>" (a live user session id, whose expiry it restarts, or a web
// API access token) or "Basic <base64 name:password>" (checked against the
// stored password hash only), or without that header the session cookie,
// which passes the Bearer rules. A present, non-empty header is the only thing
// looked at. Reads the server's session pool and engine synchronously; the
// engine may throw StorageException through every operation.
// Main thread only.
class UserAuthenticator : public QObject
{
    Q_OBJECT

public:
    UserAuthenticator(KestroServer *server, QObject *parent);

    UserAuthResult authenticate(HttpRequestContext *context);
    UserAuthResult authenticateBearer(const QString &credentials);
    UserAuthResult authenticateBasic(const QString &credentials);

private:
    KestroServer *m_server;
};

} // namespace http_request_processor_impl
