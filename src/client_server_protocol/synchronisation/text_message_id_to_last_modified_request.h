#pragma once

#include "client_server_protocol/synchronisation/entity_sync_id_to_last_modified_request.h"

namespace client_server_protocol {

// Asks for the last-modified times of one room's text messages within an
// inclusive id range. Answered by TextMessageIdToLastModifiedResponse.
class TextMessageIdToLastModifiedRequest : public EntitySyncIdToLastModifiedRequest<TextMessageIdToLastModifiedRequest, NetworkMessageType::TextMessageIdToLastModifiedRequest>
{
public:
    static constexpr char kRangeLabel[] = "m_textMessageIdRange.toString()";

    using EntitySyncIdToLastModifiedRequest::EntitySyncIdToLastModifiedRequest;

    const EntityIdRange &textMessageIdRange() const { return idRange(); }
};

} // namespace client_server_protocol
