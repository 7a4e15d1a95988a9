/*
 * Turns a copied id-to-last-modified map into a pages response inside a thread-pool run.
 */
#include "network_message_processor/impl/handlers/synchronisation/create_text_message_pages_response_task.h"

#include "client_server_protocol/synchronisation/text_message_pages_response.h"
#include "persistent_data_entities/entity_ids/entity_page_list.h"

namespace network_message_processor_impl {

// No parent: the pool deletes the task after run, and a parent would also try to own it.
CreateTextMessagePagesResponseTask::CreateTextMessagePagesResponseTask(
    const client_server_protocol::TextMessagePagesRequest &request,
    const EntityIdToLastModifiedMap &textMessageIdToLastModified)
    : QObject(nullptr)
    , m_request(request)
    , m_textMessageIdToLastModified(textMessageIdToLastModified)
{
    // The pool deletes the task after run returns, so nothing may use it after done.
    setAutoDelete(true);
}

void CreateTextMessagePagesResponseTask::run()
{
    const EntityPageList pages =
        EntityPageList::fromEntityIdToLastModifiedMap(m_textMessageIdToLastModified, m_request.textMessagesPerPage());
    // Emitted from the pool thread; a receiver living on another thread gets it through a queued
    // connection.
    emit done(new client_server_protocol::TextMessagePagesResponse(m_request.requestId(), m_request.roomId(), pages));
}

} // namespace network_message_processor_impl
