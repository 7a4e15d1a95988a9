#pragma once

#include "storage/storage_interface/dao/attachment_task_dao.h"

class AttachmentDownloadTask;

// Download tasks of attachments: table ATTACHMENT_DOWNLOAD_TASK.
class AttachmentDownloadTaskDao : public AttachmentTaskDao<AttachmentDownloadTask>
{
public:
    ~AttachmentDownloadTaskDao() override;
};
