/*
 * Checks that the target user exists, then deletes or replaces that user's picture. Any refusal
 * the picture engine raises during that one call is answered as an error.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "engine/user_engine.h"
#include "engine/user_picture_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/user/user.h"

namespace network_message_processor_impl {

// Stores a user's picture as sent; empty data deletes it.
client_server_protocol::Response *SetUserPictureRequestHandler::handle()
{
    Engine *engine = server()->engine();
    const qint64 targetUserId = m_request.userId();
    // Checked here because the picture engine is not asked about users, so an unknown id still
    // gets userNotFound.
    if (engine->userEngine()->findUserByUserId(targetUserId).isNull()) {
        return new client_server_protocol::SetUserPictureResponse(
            m_request.requestId(), client_server_protocol::ResponseError(EngineError::userNotFound(targetUserId)));
    }
    // One watch covers both branches, so a refused delete and a refused store are reported the
    // same way.
    const EngineRefusalWatch refusals;
    // Empty data deletes the picture and ignores any properties that came with it.
    if (m_request.userPictureData().isEmpty()) {
        engine->userPictureEngine()->deleteUserPicture(targetUserId);
    } else {
        engine->userPictureEngine()->setUserPicture(targetUserId, m_request.userPictureData(),
                                                    m_request.userPictureProperties());
    }
    if (refusals.isRefused()) {
        return new client_server_protocol::SetUserPictureResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    // An empty error means the picture was stored or deleted.
    return new client_server_protocol::SetUserPictureResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
