#pragma once

#include "client_server_protocol/synchronisation/entity_sync_summary_checksums_request.h"

namespace client_server_protocol {

// Asks for the attachment summary checksum of every room of the sender.
// Answered by AttachmentSummaryChecksumsResponse.
class AttachmentSummaryChecksumsRequest : public EntitySyncSummaryChecksumsRequest<AttachmentSummaryChecksumsRequest, NetworkMessageType::AttachmentSummaryChecksumsRequest>
{
public:
    static constexpr char kIsNullLabel[] = "m_isNull";
    static constexpr char kPageSizeLabel[] = "m_attachmentsPerPage";

    using EntitySyncSummaryChecksumsRequest::EntitySyncSummaryChecksumsRequest;

    qint32 attachmentsPerPage() const { return pageSize(); }
};

} // namespace client_server_protocol
