#pragma once

#include "client_server_protocol/synchronisation/entity_sync_pages_request.h"

namespace client_server_protocol {

// Asks for the page list of one room's text messages. Answered by
// TextMessagePagesResponse. Lists "isNull()" always.
class TextMessagePagesRequest : public EntitySyncPagesRequest<TextMessagePagesRequest, NetworkMessageType::TextMessagePagesRequest>
{
public:
    static constexpr char kIsNullLabel[] = "isNull()";
    static constexpr char kPageSizeLabel[] = "m_textMessagesPerPage";

    using EntitySyncPagesRequest::EntitySyncPagesRequest;

    qint32 textMessagesPerPage() const { return pageSize(); }
};

} // namespace client_server_protocol
