#pragma once

#include "storage/storage_impl/impl/attachment_task_dao_impl.h"

namespace storage_impl {

// AttachmentUploadTaskDao over the table ATTACHMENT_UPLOAD_TASK; the states are
// stored as Active 1, Paused 2.
class AttachmentUploadTaskDaoImpl : public AttachmentTaskDaoImpl<AttachmentUploadTaskKind>
{
public:
    using AttachmentTaskDaoImpl::AttachmentTaskDaoImpl;
};

} // namespace storage_impl
