#pragma once

#include "client_server_protocol/synchronisation/entity_sync_ids_request.h"

namespace client_server_protocol {

// Asks for the text messages with the given ids. Answered by
// TextMessagesResponse.
class TextMessagesRequest : public EntitySyncIdsRequest<TextMessagesRequest, NetworkMessageType::TextMessagesRequest>
{
public:
    static constexpr char kIdsLabel[] = "m_textMessageIds.size()";

    using EntitySyncIdsRequest::EntitySyncIdsRequest;

    const FlatSet<qint64> &textMessageIds() const { return ids(); }
};

} // namespace client_server_protocol
