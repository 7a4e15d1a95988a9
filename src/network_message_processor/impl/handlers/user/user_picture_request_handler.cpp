/*
 * Answers one user's picture in one of three states. It reads only the last-modified time first,
 * so the picture itself is loaded only when the client's copy is out of date or missing.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/user/user_picture_response.h"
#include "engine/engine.h"
#include "engine/user_picture_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/user/user_picture.h"

namespace network_message_processor_impl {

// Answers a user's picture unless the client's copy has its last-modified time.
client_server_protocol::Response *UserPictureRequestHandler::handle()
{
    using client_server_protocol::UserPictureResponse;
    UserPictureEngine *pictures = server()->engine()->userPictureEngine();
    const qint64 targetUserId = m_request.userId();
    // The engine reports -1 for a user without a picture.
    const qint64 lastModifiedUtcMillis = pictures->userPictureLastModifiedUtcMillisByUserId(targetUserId);
    if (lastModifiedUtcMillis == -1) {
        return new UserPictureResponse(m_request.requestId(), UserPictureResponse::StatusNotFound, targetUserId,
                                       UserPicture());
    }
    // An exact match means the client's copy is current. Example: stored 5000 and sent 5000
    // answers NotModified with an empty picture; sent 4000 answers the full picture.
    if (lastModifiedUtcMillis == m_request.userPictureLastModifiedUtcMillis()) {
        return new UserPictureResponse(m_request.requestId(), UserPictureResponse::StatusNotModified, targetUserId,
                                       UserPicture());
    }
    // Only this branch reads the picture data.
    return new UserPictureResponse(m_request.requestId(), UserPictureResponse::CreatedOrUpdated, targetUserId,
                                   pictures->findUserPictureByUserId(targetUserId));
}

} // namespace network_message_processor_impl
