/*
 * Serves a user's thumbnail as raw JPEG bytes instead of JSON. createRequest turns the id in the
 * path into a UserThumbnailsRequest for that one id. onResponseCreated takes ownership of the
 * response and checks it for a protocol error and for a user that exists, then sendThumbnail
 * writes the bytes. Each outcome ends either in finish with a JSON status or in a gated raw reply
 * followed by deleteLater.
 */
#include "http_request_processor/impl/handlers/get_user_thumbnail_request_handler.h"

#include "client_server_protocol/user/user_thumbnails_request.h"
#include "client_server_protocol/user/user_thumbnails_response.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/user_engine.h"
#include "http_request_processor/impl/handlers/gated_http_reply.h"
#include "http_request_processor/impl/handlers/route_path_id.h"
#include "http_request_processor/impl/handlers/uploaded_file_headers.h"
#include "http_request_processor/impl/json_request_route.h"
#include "http_request_processor/impl/response_error_reply.h"
#include "web_server_kit/http_server_core/http_request.h"
#include "persistent_data_entities/user/user.h"
#include "web_server_kit/http_server_core/http_request_context.h"
#include "web_server_kit/http_server_core/http_response.h"

#include <memory>

namespace http_request_processor_impl {

client_server_protocol::Request *GetUserThumbnailRequestHandler::createRequest()
{
    HttpRequestContext *context = m_httpRequestContext;
    qint64 userId = 0;
    // The id is read by routePathId from the path below the route prefix; when no id can be read,
    // createRequest answers null.
    if (!context || !routePathId(context->request()->path().mid(JsonRequestRoute::kPathPrefix.size()), &userId)) {
        return nullptr;
    }
    return new client_server_protocol::UserThumbnailsRequest(0, FlatSet<qint64>{userId});
}

void GetUserThumbnailRequestHandler::onResponseCreated(client_server_protocol::Response *response)
{
    // From here the handler owns the response, so the unique_ptr frees it on every return path.
    const std::unique_ptr<client_server_protocol::Response> owned(response);
    const auto *thumbnails = dynamic_cast<const client_server_protocol::UserThumbnailsResponse *>(owned.get());
    // A response of any other type answers 500 with empty text.
    if (!thumbnails) {
        finish(JsonResponse(HttpResponseStatusCode(500), QString()));
        return;
    }
    // A protocol error is turned into its HTTP form by responseErrorReply.
    if (thumbnails->error().errorCode() != client_server_protocol::ResponseErrorCode::NoError) {
        finish(responseErrorReply(thumbnails->error()));
        return;
    }
    // The protocol answers an empty picture for a user that does not exist.
    if (Engine *kestroEngine = engine()) {
        // Each id in the answer is looked up in the user engine, and the first unknown one answers
        // 404 with the engine's userNotFound text; without an engine the check is skipped.
        for (auto it = thumbnails->userThumbnails().cbegin(); it != thumbnails->userThumbnails().cend(); ++it) {
            if (kestroEngine->userEngine()->findUserByUserId(it.key()).isNull()) {
                finish(JsonResponse(HttpResponseStatusCode(404), EngineError::userNotFound(it.key())));
                return;
            }
        }
    }
    sendThumbnail(*thumbnails);
}

void GetUserThumbnailRequestHandler::sendThumbnail(const client_server_protocol::UserThumbnailsResponse &response)
{
    // An answer with no entry at all answers 404 with empty text.
    if (response.userThumbnails().isEmpty()) {
        finish(JsonResponse(HttpResponseStatusCode(404), QString()));
        return;
    }
    // Only the first entry is sent; the bytes are captured by value, so the closure does not
    // depend on the response that onResponseCreated frees on return.
    const QByteArray bytes = response.userThumbnails().first();
    // finish is not called on this path, so setReplied marks the handler as having replied before
    // the raw write.
    setReplied();
    writeGatedHttpReply(server(), m_httpRequestContext, [bytes](HttpResponse *reply) {
        HttpHeaders &headers = reply->headers();
        headers.setHeader(QStringLiteral("Content-Length"), QString::number(bytes.size()));
        // A user's own picture: the same guard as any uploaded file.
        UploadedFileHeaders::applyTo(&headers, QStringLiteral("image/jpeg"), QStringLiteral("thumbnail.jpg"));
        reply->setStatusCode(HttpResponseStatusCode(200));
        reply->send(bytes);
    });
    // Schedules the handler's own deletion for when control returns to the event loop.
    deleteLater();
}

} // namespace http_request_processor_impl
