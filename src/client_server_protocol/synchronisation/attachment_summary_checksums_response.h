#pragma once

#include "client_server_protocol/synchronisation/entity_sync_summary_checksums_response.h"

namespace client_server_protocol {

// Answers AttachmentSummaryChecksumsRequest: room id to the 20-byte summary
// checksum of the room's attachments, for every room of the sender.
class AttachmentSummaryChecksumsResponse : public EntitySyncSummaryChecksumsResponse<AttachmentSummaryChecksumsResponse, NetworkMessageType::AttachmentSummaryChecksumsResponse>
{
public:
    using EntitySyncSummaryChecksumsResponse::EntitySyncSummaryChecksumsResponse;
};

} // namespace client_server_protocol
