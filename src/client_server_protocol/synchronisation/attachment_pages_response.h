#pragma once

#include "client_server_protocol/synchronisation/entity_sync_pages_response.h"

namespace client_server_protocol {

// Answers AttachmentPagesRequest with the pages of the room's attachment ids,
// ascending.
class AttachmentPagesResponse : public EntitySyncPagesResponse<AttachmentPagesResponse, NetworkMessageType::AttachmentPagesResponse>
{
public:
    static constexpr char kPagesLabel[] = "m_attachmentPages.toString()";

    using EntitySyncPagesResponse::EntitySyncPagesResponse;

    const EntityPageList &attachmentPages() const { return pages(); }
};

} // namespace client_server_protocol
