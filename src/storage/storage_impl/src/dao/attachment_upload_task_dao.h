#pragma once

#include <QtCore/QList>

class AttachmentUploadTask;

// Upload tasks of attachments: table ATTACHMENT_UPLOAD_TASK.
// Implemented over SQLite in storage_impl and by the storage cache. Every
// operation throws StorageException on a storage failure; lookups that find
// nothing return the null entity or an empty set.
class AttachmentUploadTaskDao
{
public:
    virtual ~AttachmentUploadTaskDao();

    virtual void insertOrReplaceAttachmentUploadTask(const AttachmentUploadTask &task) = 0;
    virtual void deleteAttachmentUploadTaskByAttachmentId(qint64 attachmentId) = 0;
    virtual AttachmentUploadTask findAttachmentUploadTaskByAttachmentId(qint64 attachmentId) = 0;
    virtual QList<AttachmentUploadTask> selectAllAttachmentUploadTasks() = 0;
};
