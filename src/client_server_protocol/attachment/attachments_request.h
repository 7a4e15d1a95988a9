#pragma once

#include "client_server_protocol/synchronisation/entity_sync_ids_request.h"

namespace client_server_protocol {

// Asks for the attachment records with the given ids; the web API builds it
// in-process too. Answered by AttachmentsResponse.
class AttachmentsRequest : public EntitySyncIdsRequest<AttachmentsRequest, NetworkMessageType::AttachmentsRequest>
{
public:
    static constexpr char kIdsLabel[] = "m_attachmentIds.size()";

    using EntitySyncIdsRequest::EntitySyncIdsRequest;

    const FlatSet<qint64> &attachmentIds() const { return ids(); }
};

} // namespace client_server_protocol
