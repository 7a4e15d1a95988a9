#pragma once

#include "storage/storage_interface/dao/attachment_download_task_dao.h"
#include "storage/storage_interface/dao/attachment_upload_task_dao.h"

class AttachmentDownloadTask;
class AttachmentDownloadTaskState;
class AttachmentUploadTask;
class AttachmentUploadTaskState;

// What tells the two kinds of attachment tasks apart, for the code written
// once for both: the entity and its state, the DAO interface, the entity's
// class name (from which the names in texts are made) and the table.
struct AttachmentUploadTaskKind
{
    using Task = AttachmentUploadTask;
    using State = AttachmentUploadTaskState;
    using Dao = AttachmentUploadTaskDao;
    static constexpr char taskName[] = "AttachmentUploadTask";
    static constexpr char table[] = "ATTACHMENT_UPLOAD_TASK";
};

struct AttachmentDownloadTaskKind
{
    using Task = AttachmentDownloadTask;
    using State = AttachmentDownloadTaskState;
    using Dao = AttachmentDownloadTaskDao;
    static constexpr char taskName[] = "AttachmentDownloadTask";
    static constexpr char table[] = "ATTACHMENT_DOWNLOAD_TASK";
};
