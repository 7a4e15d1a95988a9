#pragma once

#include "client_server_protocol/synchronisation/entity_sync_pages_response.h"

namespace client_server_protocol {

// Answers TextMessagePagesRequest with the pages of the room's text message
// ids, ascending. Built on a thread-pool worker and handed whole to the
// connection.
class TextMessagePagesResponse : public EntitySyncPagesResponse<TextMessagePagesResponse, NetworkMessageType::TextMessagePagesResponse>
{
public:
    static constexpr char kPagesLabel[] = "m_textMessagePages.toString()";

    using EntitySyncPagesResponse::EntitySyncPagesResponse;

    const EntityPageList &textMessagePages() const { return pages(); }
};

} // namespace client_server_protocol
