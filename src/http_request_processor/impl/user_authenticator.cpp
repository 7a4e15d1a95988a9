/*
 * Determines which user sent a web API request. authenticate prefers the Authorization header and
 * hands Bearer and Basic credentials to their own methods. Without a header, a session cookie is
 * re-encoded as hex and checked as a Bearer. A Bearer is looked up first as a live user session,
 * then as the SHA-1 hash of a web API access token; either way the user must exist and be active.
 * A missing or malformed header, a bad Bearer encoding or an unknown scheme gives 400; credentials
 * that do not match give 401.
 */
#include "http_request_processor/impl/user_authenticator.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "http_request_processor/impl/authorization_header.h"
#include "http_request_processor/impl/hex_credentials.h"
#include "http_request_processor/impl/kestro_user_session_id_cookie.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_expirer.h"
#include "kestro_server_core/user_session_pool.h"
#include "persistent_data_entities/server_property/web_api_access_tokens.h"
#include "web_server_kit/http_server_core/http_request_context.h"

#include <QtCore/QCryptographicHash>

namespace http_request_processor_impl {

UserAuthenticator::UserAuthenticator(KestroServer *server, QObject *parent)
    : QObject(parent)
    , m_server(server)
{
}

UserAuthResult UserAuthenticator::authenticate(HttpRequestContext *context)
{
    const HttpRequest *request = context->request();
    const QString authorization = request->headers().header(QStringLiteral("Authorization"));
    // Any Authorization header, even a malformed one, decides the outcome: a cookie sent with it
    // is never read.
    if (!authorization.isEmpty()) {
        QString scheme;
        QString credentials;
        if (!parseAuthorizationHeader(authorization, &scheme, &credentials)) {
            return UserAuthResult(UserAuthResult::BadRequest, QStringLiteral("Malformed the Authorization HTTP-header value"));
        }
        // Scheme names compare without case, so "bearer" matches too.
        if (scheme.compare(QStringLiteral("Bearer"), Qt::CaseInsensitive) == 0) {
            return authenticateBearer(credentials);
        }
        if (scheme.compare(QStringLiteral("Basic"), Qt::CaseInsensitive) == 0) {
            return authenticateBasic(credentials);
        }
        return UserAuthResult(UserAuthResult::BadRequest, QStringLiteral("Unsupported Authorization scheme: ") + scheme);
    }

    const KestroUserSessionIdCookie cookie = KestroUserSessionIdCookie::getFrom(request);
    if (!cookie.userSessionId().isEmpty()) {
        // The hex round trip sends the cookie through the Bearer path, session touch included. An
        // undecodable cookie gives an empty id and ends in the 400 below.
        return authenticateBearer(QString::fromLatin1(cookie.userSessionId().toHex()));
    }
    return UserAuthResult(UserAuthResult::BadRequest,
                          QStringLiteral("The Authorization HTTP-header or KestroUserSessionId cookie expected"));
}

UserAuthResult UserAuthenticator::authenticateBearer(const QString &credentials)
{
    QByteArray bearer;
    if (!decodeHexCredentials(credentials.toUtf8(), &bearer)) {
        return UserAuthResult(UserAuthResult::BadRequest, QStringLiteral("The Bearer must be in hex format"));
    }

    qint64 userId = -1;
    QByteArray userSessionId;
    // Only a session match refreshes the session's expiry through touch(); a token match does not.
    if (UserSession *userSession = m_server->userSessionPool()->findUserSessionByUserSessionId(bearer)) {
        userId = userSession->userId();
        userSessionId = userSession->userSessionId();
        if (UserSessionExpirer *expirer = userSession->userSessionExpirer()) {
            expirer->touch();
        }
    }
    Engine *engine = m_server->engine();
    // Clearing the id means a result reached through a token never carries a session.
    if (userId == -1) {
        userSessionId.clear();
        // Tokens are looked up by their SHA-1 hash, so the raw bearer bytes are hashed first. -1
        // means no token matched.
        const QByteArray tokenHash = QCryptographicHash::hash(bearer, QCryptographicHash::Sha1);
        userId = engine->serverPropertyEngine()->webApiAccessTokens().userIdByToken(tokenHash);
        if (userId == -1) {
            return UserAuthResult(UserAuthResult::Unauthorized,
                                  QStringLiteral("Wrong Bearer, please renew Web API Access Token"));
        }
    }

    // A session or token can name a user who no longer exists or is no longer active, so both are
    // checked on each request.
    const User user = engine->userEngine()->findUserByUserId(userId);
    if (user.isNull()) {
        return UserAuthResult(UserAuthResult::Unauthorized, EngineError::userNotFound(userId));
    }
    if (user.status() != UserStatus::Active) {
        return UserAuthResult(UserAuthResult::Unauthorized,
                              QStringLiteral("User status must be active for user ") + user.userName());
    }
    return UserAuthResult(user, userSessionId);
}

UserAuthResult UserAuthenticator::authenticateBasic(const QString &credentials)
{
    QString userName;
    QString password;
    // Credentials that cannot be decoded count as 401 here, unlike a malformed Bearer.
    if (!decodeBasicCredentials(credentials, &userName, &password)) {
        return UserAuthResult(UserAuthResult::Unauthorized, QStringLiteral("Invalid authentication parameters"));
    }

    const User user = m_server->engine()->userEngine()->findUserByUserName(userName);
    if (user.isNull()) {
        return UserAuthResult(UserAuthResult::Unauthorized, QStringLiteral("No such user \"%1\"").arg(userName));
    }
    // The password is hashed with User::hashPassword and compared with the stored hash; the plain
    // text is never stored.
    if (User::hashPassword(password) != user.passwordHash()) {
        return UserAuthResult(UserAuthResult::Unauthorized, QStringLiteral("Invalid password"));
    }
    if (user.status() != UserStatus::Active) {
        return UserAuthResult(UserAuthResult::Unauthorized,
                              QStringLiteral("User status must be active for user \"%1\"").arg(user.userName()));
    }
    // Basic authentication opens no session, so the session id is empty.
    return UserAuthResult(user, QByteArray());
}

} // namespace http_request_processor_impl
