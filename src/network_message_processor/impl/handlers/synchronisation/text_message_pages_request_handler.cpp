/*
 * Reads the room's whole message map under an engine operation, then hands the page cutting to a
 * task on the global thread pool.
 */
#include "network_message_processor/impl/handlers/synchronisation/text_message_pages_request_handler.h"

#include "engine/engine.h"
#include "engine/text_message_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/handlers/synchronisation/create_text_message_pages_response_task.h"

#include <QtCore/QThreadPool>

namespace network_message_processor_impl {

void TextMessagePagesRequestHandler::start()
{
    EntityIdToLastModifiedMap textMessageIdToLastModified;
    // Reading inside runEngineOperation lets a storage failure be answered here, before any task
    // exists.
    if (!runEngineOperation([this, &textMessageIdToLastModified] {
            textMessageIdToLastModified =
                server()->engine()->textMessageEngine()->textMessageIdToLastModifiedMap(m_request.roomId());
        })) {
        answerStorageFailure();
        return;
    }
    // The task gets its own copies, so the map local may go out of scope right after.
    auto *task = new CreateTextMessagePagesResponseTask(m_request, textMessageIdToLastModified);
    // The task runs on a pool thread while this handler lives on another, so finalize arrives
    // queued on the handler's thread.
    connect(task, &CreateTextMessagePagesResponseTask::done, this, &TextMessagePagesRequestHandler::finalize);
    // The task is started with priority 0.
    QThreadPool::globalInstance()->start(task, 0);
}

} // namespace network_message_processor_impl
