/*
 * Asks the picture engine for thumbnails inside an engine operation. Those already available are
 * answered at once; otherwise the engine later calls the given answer lambda.
 */
#include "network_message_processor/impl/handlers/user/user_thumbnails_request_handler.h"

#include "client_server_protocol/user/user_thumbnails_response.h"
#include "engine/engine.h"
#include "engine/user_picture_engine.h"
#include "kestro_server_core/kestro_server.h"

#include <QtCore/QMap>

namespace network_message_processor_impl {

void UserThumbnailsRequestHandler::start()
{
    using client_server_protocol::UserThumbnailsResponse;
    UserPictureEngine *pictures = server()->engine()->userPictureEngine();
    // Copied so the lambda holds the request id by value.
    const qint32 requestId = m_request.requestId();
    QMap<qint64, QByteArray> thumbnails;
    bool isComplete = false;
    // Handed to the engine to call when it finishes the thumbnails later.
    const auto answer = [this, requestId](const QMap<qint64, QByteArray> &made) {
        finalize(new UserThumbnailsResponse(requestId, made));
    };
    // A false return means the operation did not run to completion, so a storage failure is
    // answered.
    if (!runEngineOperation(
            [&] { isComplete = pictures->requestUserThumbnails(m_request.userIds(), this, &thumbnails, answer); })) {
        answerStorageFailure();
        return;
    }
    // When isComplete is false, nothing is sent here; the response comes later through answer.
    if (isComplete) {
        finalize(new UserThumbnailsResponse(requestId, thumbnails));
    }
}

} // namespace network_message_processor_impl
