#pragma once

#include "client_server_protocol/synchronisation/entity_sync_id_to_last_modified_response.h"

namespace client_server_protocol {

// Answers TextMessageIdToLastModifiedRequest: id to last-modified time of the
// room's text messages whose id lies in the requested range.
class TextMessageIdToLastModifiedResponse : public EntitySyncIdToLastModifiedResponse<TextMessageIdToLastModifiedResponse, NetworkMessageType::TextMessageIdToLastModifiedResponse>
{
public:
    static constexpr char kRangeLabel[] = "m_requestedTextMessageIdRange.toString()";
    static constexpr char kMapLabel[] = "m_textMessageIdToLastModifiedMap.toString()";

    using EntitySyncIdToLastModifiedResponse::EntitySyncIdToLastModifiedResponse;

    const EntityIdRange &requestedTextMessageIdRange() const { return requestedIdRange(); }
    const EntityIdToLastModifiedMap &textMessageIdToLastModifiedMap() const { return idToLastModifiedMap(); }
};

} // namespace client_server_protocol
