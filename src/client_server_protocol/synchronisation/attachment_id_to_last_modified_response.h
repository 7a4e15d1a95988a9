#pragma once

#include "client_server_protocol/synchronisation/entity_sync_id_to_last_modified_response.h"

namespace client_server_protocol {

// Answers AttachmentIdToLastModifiedRequest: id to last-modified time of the
// room's attachments whose id lies in the requested range.
class AttachmentIdToLastModifiedResponse : public EntitySyncIdToLastModifiedResponse<AttachmentIdToLastModifiedResponse, NetworkMessageType::AttachmentIdToLastModifiedResponse>
{
public:
    static constexpr char kRangeLabel[] = "m_requestedAttachmentIdRange.toString()";
    static constexpr char kMapLabel[] = "m_attachmentIdToLastModifiedMap.toString()";

    using EntitySyncIdToLastModifiedResponse::EntitySyncIdToLastModifiedResponse;

    const EntityIdRange &requestedAttachmentIdRange() const { return requestedIdRange(); }
    const EntityIdToLastModifiedMap &attachmentIdToLastModifiedMap() const { return idToLastModifiedMap(); }
};

} // namespace client_server_protocol
