#pragma once

#include "client_server_protocol/synchronisation/entity_sync_summary_checksums_response.h"

namespace client_server_protocol {

// Answers TextMessageSummaryChecksumsRequest: room id to the 20-byte summary
// checksum of the room's text messages, for every room of the sender.
class TextMessageSummaryChecksumsResponse : public EntitySyncSummaryChecksumsResponse<TextMessageSummaryChecksumsResponse, NetworkMessageType::TextMessageSummaryChecksumsResponse>
{
public:
    using EntitySyncSummaryChecksumsResponse::EntitySyncSummaryChecksumsResponse;
};

} // namespace client_server_protocol
