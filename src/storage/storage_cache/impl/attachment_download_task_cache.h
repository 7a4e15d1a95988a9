#pragma once

#include "storage/storage_cache/impl/attachment_task_cache.h"

namespace storage_cache_impl {

// The download task DAO of the storage cache.
class AttachmentDownloadTaskCache : public AttachmentTaskCache<AttachmentDownloadTaskKind>
{
public:
    using AttachmentTaskCache::AttachmentTaskCache;
};

} // namespace storage_cache_impl
