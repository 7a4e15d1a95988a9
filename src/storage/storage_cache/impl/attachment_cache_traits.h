#pragma once

#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"
#include "storage/storage_interface/dao/attachment_dao.h"

#include <QtCore/QtGlobal>

namespace storage_cache_impl {

// What the per-room caches shared by several entity kinds
// (EntityIdToLastModifiedCache, SummaryChecksumCache) need to know of
// attachments.
struct AttachmentCacheTraits
{
    using Entity = Attachment;
    using Dao = AttachmentDao;

    static qint64 entityId(const Attachment &attachment) { return attachment.attachmentId(); }

    // The room's complete id-to-last-modified map as the DAO answers it.
    static EntityIdToLastModifiedMap idToLastModifiedMap(AttachmentDao *dao, qint64 roomId)
    {
        return dao->attachmentIdToLastModifiedMap(roomId);
    }
};

} // namespace storage_cache_impl
