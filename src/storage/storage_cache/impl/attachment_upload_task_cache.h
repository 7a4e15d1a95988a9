#pragma once

#include "storage/storage_cache/impl/attachment_task_cache.h"

namespace storage_cache_impl {

// The upload task DAO of the storage cache.
class AttachmentUploadTaskCache : public AttachmentTaskCache<AttachmentUploadTaskKind>
{
public:
    using AttachmentTaskCache::AttachmentTaskCache;
};

} // namespace storage_cache_impl
