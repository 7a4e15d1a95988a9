#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/session/renew_web_api_access_token_response.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/server_property/web_api_access_token.h"
#include "persistent_data_entities/server_property/web_api_access_tokens.h"
#include "persistent_data_entities/user/user.h"
#include "qtaux/qtaux_core/random/random_util.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>

namespace network_message_processor_impl {

// Gives the target user a new web API access token: 16 random bytes go to the
// client, only their SHA-1 is stored (time field -1), replacing the user's
// previous token at once. An unknown user gets an empty token and nothing is
// stored.
client_server_protocol::Response *RenewWebApiAccessTokenRequestHandler::handle()
{
    Engine *engine = server()->engine();
    const User target = engine->userEngine()->findUserByUserId(m_request.targetUserId());
    if (target.isNull()) {
        qCritical() << EngineError::userNotFound(m_request.targetUserId());
        return new client_server_protocol::RenewWebApiAccessTokenResponse(m_request.requestId(), QByteArray());
    }
    WebApiAccessTokens tokens = engine->serverPropertyEngine()->webApiAccessTokens();
    const QByteArray rawToken = RandomUtil::randomBytes(16);
    tokens.insert(WebApiAccessToken(target.userId(), -1, QCryptographicHash::hash(rawToken, QCryptographicHash::Sha1)));
    engine->serverPropertyEngine()->setWebApiAccessTokens(tokens);
    return new client_server_protocol::RenewWebApiAccessTokenResponse(m_request.requestId(), rawToken);
}

} // namespace network_message_processor_impl
