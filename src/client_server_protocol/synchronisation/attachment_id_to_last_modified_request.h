#pragma once

#include "client_server_protocol/synchronisation/entity_sync_id_to_last_modified_request.h"

namespace client_server_protocol {

// Asks for the last-modified times of one room's attachments within an
// inclusive id range. Answered by AttachmentIdToLastModifiedResponse.
class AttachmentIdToLastModifiedRequest : public EntitySyncIdToLastModifiedRequest<AttachmentIdToLastModifiedRequest, NetworkMessageType::AttachmentIdToLastModifiedRequest>
{
public:
    static constexpr char kRangeLabel[] = "m_attachmentIdRange.toString()";

    using EntitySyncIdToLastModifiedRequest::EntitySyncIdToLastModifiedRequest;

    const EntityIdRange &attachmentIdRange() const { return idRange(); }
};

} // namespace client_server_protocol
