#pragma once

#include "client_server_protocol/synchronisation/entity_sync_summary_checksums_request.h"

namespace client_server_protocol {

// Asks for the text message summary checksum of every room of the sender.
// Answered by TextMessageSummaryChecksumsResponse. Lists "isNull()" always.
class TextMessageSummaryChecksumsRequest : public EntitySyncSummaryChecksumsRequest<TextMessageSummaryChecksumsRequest, NetworkMessageType::TextMessageSummaryChecksumsRequest>
{
public:
    static constexpr char kIsNullLabel[] = "isNull()";
    static constexpr char kPageSizeLabel[] = "m_textMessagesPerPage";

    using EntitySyncSummaryChecksumsRequest::EntitySyncSummaryChecksumsRequest;

    qint32 textMessagesPerPage() const { return pageSize(); }
};

} // namespace client_server_protocol
