/*
 * Reads the user and copies its properties with the personal global permissions replaced. It
 * writes back a rebuilt User whose fields match the old one except for the properties and the
 * update time. An EngineRefusalWatch spans only the update, and any refusal's text becomes the
 * response error.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/user/user.h"

#include <QtCore/QDateTime>

namespace network_message_processor_impl {

// Replaces one user's personal global permissions, keeping every other field;
// an unknown user answers the engine's not-found text and changes nothing.
client_server_protocol::Response *SetPersonalGlobalPermissionsRequestHandler::handle()
{
    Engine *engine = server()->engine();
    const User user = engine->userEngine()->findUserByUserId(m_request.userId());
    if (user.isNull()) {
        return new client_server_protocol::SetPersonalGlobalPermissionsResponse(
            m_request.requestId(), client_server_protocol::ResponseError(EngineError::userNotFound(m_request.userId())));
    }
    // A copy; the user found above stays unchanged.
    UserProperties properties = user.properties();
    properties.setPersonalGlobalPermissions(m_request.personalGlobalPermissions());
    // Started just before the write, so the lookup above falls outside it.
    const EngineRefusalWatch refusals;
    // The update time becomes the current epoch milliseconds, while the creation time is carried
    // over.
    engine->userEngine()->updateUser(User(user.userId(), user.userName(), user.passwordHash(), user.status(),
                                          user.isAdmin(), properties, user.createdUtcMillis(),
                                          QDateTime::currentMSecsSinceEpoch()));
    if (refusals.isRefused()) {
        return new client_server_protocol::SetPersonalGlobalPermissionsResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    return new client_server_protocol::SetPersonalGlobalPermissionsResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
