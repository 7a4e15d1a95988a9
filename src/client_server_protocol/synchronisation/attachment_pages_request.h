#pragma once

#include "client_server_protocol/synchronisation/entity_sync_pages_request.h"

namespace client_server_protocol {

// Asks for the page list of one room's attachments. Answered by
// AttachmentPagesResponse.
class AttachmentPagesRequest : public EntitySyncPagesRequest<AttachmentPagesRequest, NetworkMessageType::AttachmentPagesRequest>
{
public:
    static constexpr char kIsNullLabel[] = "m_isNull";
    static constexpr char kPageSizeLabel[] = "m_attachmentsPerPage";

    using EntitySyncPagesRequest::EntitySyncPagesRequest;

    qint32 attachmentsPerPage() const { return pageSize(); }
};

} // namespace client_server_protocol
