#pragma once

#include "storage/storage_impl/impl/attachment_task_dao_impl.h"

namespace storage_impl {

// AttachmentDownloadTaskDao over the table ATTACHMENT_DOWNLOAD_TASK; the states are
// stored as Active 1, Paused 2, Completed 3.
class AttachmentDownloadTaskDaoImpl : public AttachmentTaskDaoImpl<AttachmentDownloadTaskKind>
{
public:
    using AttachmentTaskDaoImpl::AttachmentTaskDaoImpl;
};

} // namespace storage_impl
