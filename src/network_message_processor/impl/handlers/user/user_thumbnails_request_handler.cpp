#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/user/user_thumbnails_response.h"
#include "engine/engine.h"
#include "engine/user_picture_engine.h"
#include "kestro_server_core/kestro_server.h"

namespace network_message_processor_impl {

// Answers the 64 by 64 JPEG thumbnail of each requested user, empty bytes for a
// user without a readable picture.
client_server_protocol::Response *UserThumbnailsRequestHandler::handle()
{
    UserPictureEngine *pictures = server()->engine()->userPictureEngine();
    QMap<qint64, QByteArray> thumbnails;
    for (const qint64 targetUserId : m_request.userIds().values()) {
        thumbnails.insert(targetUserId, pictures->userThumbnail(targetUserId));
    }
    return new client_server_protocol::UserThumbnailsResponse(m_request.requestId(), thumbnails);
}

} // namespace network_message_processor_impl
