/*
 * Creates the share's message, then hands its files to an AddAttachmentsTask. start only sends the
 * protocol request. The answer arrives in onResponseCreated, which turns it into a reply. It
 * finishes with that reply, or, once the message exists and there are files, it chains the
 * attachment task, whose finished signal becomes this task's finish.
 */
#include "http_request_processor/impl/handlers/create_text_message_task.h"

#include "client_server_protocol/text_message/create_text_message_request.h"
#include "client_server_protocol/text_message/create_text_message_response.h"
#include "http_request_processor/impl/handlers/add_attachments_task.h"
#include "http_request_processor/impl/handlers/created_text_message_reply.h"
#include "http_request_processor/impl/json_request_handler.h"
#include "http_request_processor/impl/response_error_reply.h"

namespace http_request_processor_impl {

CreateTextMessageTask::CreateTextMessageTask(JsonRequestHandler *jsonRequestHandler, qint64 roomId,
                                             const QString &text, const QList<SharedFile> &files)
    : JsonRequestHandlerTask(jsonRequestHandler)
    , m_roomId(roomId)
    , m_text(text)
    , m_files(files)
{
}

JsonResponse CreateTextMessageTask::start()
{
    const client_server_protocol::CreateTextMessageRequest request(0, m_roomId, 0, TextMessageType::Regular,
                                                                   TextMarkupType::TextPlain, m_text, QByteArray());
    bool isRefused = false;
    // isRefused tells a refused request apart from one that failed to start, so the handler can
    // answer it with its refusal reply instead of the plain 500.
    if (!startRequest(request, &isRefused)) {
        deleteLater();
        const JsonResponse cannotStart =
            JsonResponse::internalServerError(QStringLiteral("Fail to start CreateTextMessageRequest processing"));
        return isRefused ? m_jsonRequestHandler->refusedRequestReply(request, cannotStart) : cannotStart;
    }
    return JsonResponse();
}

void CreateTextMessageTask::onResponseCreated(const client_server_protocol::Response &response)
{
    const auto *created = dynamic_cast<const client_server_protocol::CreateTextMessageResponse *>(&response);
    // A response of another type is not treated as an error here. createdTextMessageReply turns it
    // into a 500, so created is never null past the next check.
    const JsonResponse outcome =
        created && created->error().errorCode() != client_server_protocol::ResponseErrorCode::NoError
            ? responseErrorReply(created->error())
            : createdTextMessageReply(response, 0, m_jsonRequestHandler->engine());
    // With no files, the message's own 200 is the whole answer.
    if (!outcome.isOk() || m_files.isEmpty()) {
        finish(outcome);
        return;
    }
    auto *task = new AddAttachmentsTask(m_jsonRequestHandler, m_roomId, created->createdTextMessageId(), m_files);
    connect(task, &JsonRequestHandlerTask::finished, this, &CreateTextMessageTask::finish);
    connect(task, &JsonRequestHandlerTask::attachmentFileStored, this, &JsonRequestHandlerTask::attachmentFileStored);
    const JsonResponse started = task->start();
    if (!started.isOk()) {
        finish(started);
    }
}

} // namespace http_request_processor_impl
