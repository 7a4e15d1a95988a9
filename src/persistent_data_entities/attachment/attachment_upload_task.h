#pragma once

#include "persistent_data_entities/attachment/attachment_task.h"
#include "persistent_data_entities/attachment/attachment_upload_task_state.h"

inline constexpr char kAttachmentUploadTaskName[] = "AttachmentUploadTask";
extern template class AttachmentTask<AttachmentUploadTaskState, kAttachmentUploadTaskName>;

// The upload of one attachment: the file the transfer reads and how far it has got.
class AttachmentUploadTask : public AttachmentTask<AttachmentUploadTaskState, kAttachmentUploadTaskName>
{
public:
    using AttachmentTask::AttachmentTask;
};
