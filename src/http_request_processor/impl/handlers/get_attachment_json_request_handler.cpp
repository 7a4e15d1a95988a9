/*
 * Serves one attachment either as JSON or as its stored file. createRequest parses the id from the
 * route path and asks for that single attachment. onResponseCreated takes ownership of the
 * response and reports errors. onAttachmentsResponse picks JSON or the file by the number of path
 * pieces. sendAttachmentFile checks the attachment's state and the disk, hands the open file to
 * the gated writer and lets the handler go.
 */
#include "http_request_processor/impl/handlers/get_attachment_json_request_handler.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "client_server_protocol/attachment/attachments_request.h"
#include "client_server_protocol/attachment/attachments_response.h"
#include "http_request_processor/impl/handlers/gated_http_reply.h"
#include "http_request_processor/impl/handlers/route_path_id.h"
#include "http_request_processor/impl/handlers/uploaded_file_headers.h"
#include "http_request_processor/impl/json_forms.h"
#include "http_request_processor/impl/json_request_route.h"
#include "http_request_processor/impl/response_error_reply.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_state.h"
#include "web_server_kit/http_server_core/http_request.h"
#include "web_server_kit/http_server_core/http_request_context.h"
#include "web_server_kit/http_server_core/http_response.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtCore/QPointer>
#include <QtCore/QUrl>

#include <memory>

namespace http_request_processor_impl {

const QString GetAttachmentJsonRequestHandler::kFileNotReadyText =
    QStringLiteral("The attachment's file is not complete yet");

QString GetAttachmentJsonRequestHandler::routePath() const
{
    HttpRequestContext *context = m_httpRequestContext;
    // Strips the JSON route prefix, leaving the path that routePathId and the name check read; it
    // is empty once the context is gone.
    return context ? context->request()->path().mid(JsonRequestRoute::kPathPrefix.size()) : QString();
}

client_server_protocol::Request *GetAttachmentJsonRequestHandler::createRequest()
{
    qint64 attachmentId = 0;
    if (!routePathId(routePath(), &attachmentId)) {
        return nullptr;
    }
    return new client_server_protocol::AttachmentsRequest(0, FlatSet<qint64>{attachmentId});
}

void GetAttachmentJsonRequestHandler::onResponseCreated(client_server_protocol::Response *response)
{
    // The handler owns the response it is given, so the response is freed on every return path
    // below.
    const std::unique_ptr<client_server_protocol::Response> owned(response);
    const auto *attachments = dynamic_cast<const client_server_protocol::AttachmentsResponse *>(owned.get());
    if (!attachments) {
        finish(JsonResponse(HttpResponseStatusCode(500), QString()));
        return;
    }
    if (attachments->error().errorCode() != client_server_protocol::ResponseErrorCode::NoError) {
        finish(responseErrorReply(attachments->error()));
        return;
    }
    onAttachmentsResponse(*attachments);
}

void GetAttachmentJsonRequestHandler::onAttachmentsResponse(const client_server_protocol::AttachmentsResponse &response)
{
    if (response.attachments().isEmpty()) {
        finish(JsonResponse(HttpResponseStatusCode(404), QString()));
        return;
    }
    // The request named one id, so only the first entry is used.
    const Attachment &attachment = *response.attachments().begin();
    const QStringList pieces = routePath().split(QLatin1Char('/'));
    // Three pieces mean a file name follows the id. A third piece of a%20b.txt decodes to "a
    // b.txt", which must equal the stored name exactly. Any other count gets the JSON form.
    if (pieces.size() == 3) {
        const QString fileName = QUrl::fromPercentEncoding(pieces.at(2).toUtf8());
        if (fileName == attachment.fileName()) {
            sendAttachmentFile(attachment);
        } else {
            finish(JsonResponse(HttpResponseStatusCode(404), QString()));
        }
        return;
    }
    finish(JsonResponse(attachmentToJson(attachment)));
}

void GetAttachmentJsonRequestHandler::sendAttachmentFile(const Attachment &attachment)
{
    KestroServer *kestroServer = server();
    HttpRequestContext *context = m_httpRequestContext;
    // Both are needed to write the file; if either is gone, the reply is 500.
    if (!kestroServer || !context) {
        finish(JsonResponse(HttpResponseStatusCode(500), QString()));
        return;
    }
    // An upload still under way, failed or not yet verified has no whole
    // file to give: a browser would keep the truncated copy as the file.
    if (attachment.attachmentState() != AttachmentState::ReadyForDownloadFromServerToClient) {
        finish(JsonResponse(HttpResponseStatusCode(409), kFileNotReadyText));
        return;
    }
    // Decided before any header of the file is promised.
    const QString path = AttachmentFileStorage::instance(kestroServer)->attachmentFilePath(attachment.attachmentId());
    // A ready attachment with no file on disk is logged and answered 404, before any header for a
    // missing body is set.
    if (!QFileInfo::exists(path)) {
        qWarning() << "No stored file for attachmentId=" << attachment.attachmentId();
        finish(JsonResponse(HttpResponseStatusCode(404), QString()));
        return;
    }
    // A child of the context until the response takes it over, so that it
    // goes with the request if the reply is never written.
    auto *file = new QFile(path, context);
    // On failure the file is deleted at once instead of waiting for the context to free it.
    if (!file->open(QIODevice::ReadOnly)) {
        qCritical() << "Cannot open the stored file of attachmentId=" << attachment.attachmentId() << ":"
                    << file->errorString();
        delete file;
        finish(JsonResponse(HttpResponseStatusCode(500), QString()));
        return;
    }
    // Content-Length comes from the stored attachment size, not from the file on disk.
    const QString contentLength = QString::number(attachment.fileSize());
    const QString contentType = mimeTypeName(attachment.fileName());
    const QString fileName = attachment.fileName();
    // Marked before the write, which the commit gate may defer.
    setReplied();
    writeGatedHttpReply(kestroServer, context,
                        [file = QPointer<QFile>(file), contentLength, contentType, fileName](HttpResponse *reply) {
                            // The file is a child of the context, so it may be gone by the time a
                            // deferred write runs.
                            if (!file) {
                                return;
                            }
                            HttpHeaders &headers = reply->headers();
                            headers.setHeader(QStringLiteral("Content-Length"), contentLength);
                            UploadedFileHeaders::applyTo(&headers, contentType, fileName);
                            // Lets the browser reuse its own copy for one day (86400 seconds),
                            // while "private" keeps shared caches from storing it.
                            headers.setHeader(QStringLiteral("Cache-Control"), QStringLiteral("private, max-age=86400"));
                            reply->setStatusCode(HttpResponseStatusCode(200));
                            reply->setMessageBody(file.data());
                        });
    // The gated writer holds copies of the headers' values and a guarded pointer to the file, so
    // the handler is no longer needed.
    deleteLater();
}

QString GetAttachmentJsonRequestHandler::mimeTypeName(const QString &fileName)
{
    const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // Matches by extension only: notes.txt gives text/plain, and a name with an unknown extension
    // or none gives application/octet-stream.
    return type.isValid() ? type.name() : QStringLiteral("application/octet-stream");
}

} // namespace http_request_processor_impl
