#pragma once

#include "persistent_data_entities/attachment/attachment_task.h"
#include "persistent_data_entities/attachment/attachment_download_task_state.h"

inline constexpr char kAttachmentDownloadTaskName[] = "AttachmentDownloadTask";
extern template class AttachmentTask<AttachmentDownloadTaskState, kAttachmentDownloadTaskName>;

// The download of one attachment: the file the transfer writes and how far it has got.
class AttachmentDownloadTask : public AttachmentTask<AttachmentDownloadTaskState, kAttachmentDownloadTaskName>
{
public:
    using AttachmentTask::AttachmentTask;
};
