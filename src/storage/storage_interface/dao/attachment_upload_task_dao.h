#pragma once

#include "storage/storage_interface/dao/attachment_task_dao.h"

class AttachmentUploadTask;

// Upload tasks of attachments: table ATTACHMENT_UPLOAD_TASK.
class AttachmentUploadTaskDao : public AttachmentTaskDao<AttachmentUploadTask>
{
public:
    ~AttachmentUploadTaskDao() override;
};
