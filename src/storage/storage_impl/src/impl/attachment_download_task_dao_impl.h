#pragma once

#include "storage/storage_impl/src/dao/attachment_download_task_dao.h"

class SQLiteStatement;

namespace storage_impl {

class DaoImplNeeds;

// AttachmentDownloadTaskDao over the table ATTACHMENT_DOWNLOAD_TASK: at most one
// task per attachment, whose id must name an ATTACHMENT row. The state is
// stored as its number (Active 1, Paused 2, Completed 3).
class AttachmentDownloadTaskDaoImpl : public AttachmentDownloadTaskDao
{
public:
    // Creates the table when missing. Throws StorageException.
    explicit AttachmentDownloadTaskDaoImpl(DaoImplNeeds *daoImplNeeds);
    ~AttachmentDownloadTaskDaoImpl() override;

    AttachmentDownloadTaskDaoImpl(const AttachmentDownloadTaskDaoImpl &) = delete;
    AttachmentDownloadTaskDaoImpl &operator=(const AttachmentDownloadTaskDaoImpl &) = delete;

    // Replaces the attachment's task as a whole.
    void insertOrReplaceAttachmentDownloadTask(const AttachmentDownloadTask &task) override;
    void deleteAttachmentDownloadTaskByAttachmentId(qint64 attachmentId) override;
    AttachmentDownloadTask findAttachmentDownloadTaskByAttachmentId(qint64 attachmentId) override;
    // In ascending attachment id.
    QList<AttachmentDownloadTask> selectAllAttachmentDownloadTasks() override;

private:
    // The current row of a "SELECT * FROM ATTACHMENT_DOWNLOAD_TASK ..." statement.
    static AttachmentDownloadTask fromRow(const SQLiteStatement *statement);

    DaoImplNeeds *m_daoImplNeeds;
};

} // namespace storage_impl
