/*
 * Shares the uploaded text and files into each room named in the query, one room at a time.
 * process collects the room ids, parses the body and starts the first room's
 * CreateTextMessageTask. Each task's finished signal advances m_roomIndex and schedules the next
 * room. The first failing result, or the end of the list, calls finish. m_roomIds, m_requestBody
 * and m_roomIndex are the state shared across those event-loop turns.
 */
#include "http_request_processor/src/impl/handlers/share_files_json_request_handler.h"

#include "http_request_processor/src/impl/handlers/create_text_message_task.h"
#include "web_server_kit/http_server_core/src/http_request.h"
#include "web_server_kit/http_server_core/src/http_request_context.h"

#include <QtCore/QTimer>

namespace http_request_processor_impl {

void ShareFilesJsonRequestHandler::process()
{
    JsonResponse outcome;
    HttpRequestContext *context = m_httpRequestContext;
    if (context) {
        m_roomIds = roomIds(*context->request());
    }
    // An empty list also covers a missing context, so the context is dereferenced below only when
    // it was present.
    if (m_roomIds.isEmpty()) {
        outcome = JsonResponse::badRequest(QStringLiteral("Room ID required"));
    } else {
        m_requestBody = ShareFilesRequestBody::fromHttpRequest(*context->request(), &outcome);
    }
    if (outcome.isOk()) {
        outcome = shareToRoom(m_roomIds.at(m_roomIndex));
    }
    // A successful start leaves finishing to onTaskFinished; only a failure to start finishes
    // here.
    if (!outcome.isOk()) {
        finish(outcome);
    }
}

QList<qint64> ShareFilesJsonRequestHandler::roomIds(const HttpRequest &request)
{
    // With ?roomId=5&rid=7 only 5 is taken; with ?rid=7&rid=x only 7.
    const QString name = request.hasQueryItem(QStringLiteral("roomId")) ? QStringLiteral("roomId")
                                                                         : QStringLiteral("rid");
    QList<qint64> ids;
    for (const HttpQueryItem &item : request.queryItems()) {
        if (item.name() != name) {
            continue;
        }
        bool ok = false;
        const qint64 id = item.value().toLongLong(&ok);
        if (ok) {
            ids.append(id);
        }
    }
    return ids;
}

JsonResponse ShareFilesJsonRequestHandler::shareToRoom(qint64 roomId)
{
    auto *task = new CreateTextMessageTask(this, roomId, m_requestBody.text(), m_requestBody.files());
    connect(task, &JsonRequestHandlerTask::finished, this, &ShareFilesJsonRequestHandler::onTaskFinished);
    return task->start();
}

void ShareFilesJsonRequestHandler::onTaskFinished(const JsonResponse &result)
{
    if (!result.isOk()) {
        finish(result);
        return;
    }
    ++m_roomIndex;
    if (m_roomIndex >= m_roomIds.size()) {
        finish(JsonResponse());
        return;
    }
    // The next room starts in a later turn: a room whose message has no
    // files completes inside its own start, and a long list of rooms must
    // not nest one call per room.
    QTimer::singleShot(0, this, [this] {
        const JsonResponse started = shareToRoom(m_roomIds.at(m_roomIndex));
        if (!started.isOk()) {
            finish(started);
        }
    });
}

} // namespace http_request_processor_impl
