#pragma once

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/synchronisation/text_message_pages_request.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"

#include <QtCore/QObject>
#include <QtCore/QRunnable>

namespace network_message_processor_impl {

// Cuts a room's text message id-to-last-modified map into checksummed pages
// off the main thread. Runs once on a thread pool, which deletes it; done
// carries the finished TextMessagePagesResponse, owned by the receiver.
// Touches only its own copies of the request and the map.
class CreateTextMessagePagesResponseTask : public QObject, public QRunnable
{
    Q_OBJECT

public:
    CreateTextMessagePagesResponseTask(const client_server_protocol::TextMessagePagesRequest &request,
                                       const EntityIdToLastModifiedMap &textMessageIdToLastModified);

    void run() override;

signals:
    void done(client_server_protocol::Response *response);

private:
    const client_server_protocol::TextMessagePagesRequest m_request;
    const EntityIdToLastModifiedMap m_textMessageIdToLastModified;
};

} // namespace network_message_processor_impl
