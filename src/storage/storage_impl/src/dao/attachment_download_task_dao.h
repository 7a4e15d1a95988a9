#pragma once

#include <QtCore/QList>

class AttachmentDownloadTask;

// Download tasks of attachments: table ATTACHMENT_DOWNLOAD_TASK.
// Implemented over SQLite in storage_impl and by the storage cache. Every
// operation throws StorageException on a storage failure; lookups that find
// nothing return the null entity or an empty set.
class AttachmentDownloadTaskDao
{
public:
    virtual ~AttachmentDownloadTaskDao();

    virtual void insertOrReplaceAttachmentDownloadTask(const AttachmentDownloadTask &task) = 0;
    virtual void deleteAttachmentDownloadTaskByAttachmentId(qint64 attachmentId) = 0;
    virtual AttachmentDownloadTask findAttachmentDownloadTaskByAttachmentId(qint64 attachmentId) = 0;
    virtual QList<AttachmentDownloadTask> selectAllAttachmentDownloadTasks() = 0;
};
