#pragma once

#include "storage/storage_impl/src/dao/attachment_upload_task_dao.h"

class SQLiteStatement;

namespace storage_impl {

class DaoImplNeeds;

// AttachmentUploadTaskDao over the table ATTACHMENT_UPLOAD_TASK: at most one
// task per attachment, whose id must name an ATTACHMENT row. The state is
// stored as its number (Active 1, Paused 2).
class AttachmentUploadTaskDaoImpl : public AttachmentUploadTaskDao
{
public:
    // Creates the table when missing. Throws StorageException.
    explicit AttachmentUploadTaskDaoImpl(DaoImplNeeds *daoImplNeeds);
    ~AttachmentUploadTaskDaoImpl() override;

    AttachmentUploadTaskDaoImpl(const AttachmentUploadTaskDaoImpl &) = delete;
    AttachmentUploadTaskDaoImpl &operator=(const AttachmentUploadTaskDaoImpl &) = delete;

    // Replaces the attachment's task as a whole.
    void insertOrReplaceAttachmentUploadTask(const AttachmentUploadTask &task) override;
    void deleteAttachmentUploadTaskByAttachmentId(qint64 attachmentId) override;
    AttachmentUploadTask findAttachmentUploadTaskByAttachmentId(qint64 attachmentId) override;
    // In ascending attachment id.
    QList<AttachmentUploadTask> selectAllAttachmentUploadTasks() override;

private:
    // The current row of a "SELECT * FROM ATTACHMENT_UPLOAD_TASK ..." statement.
    static AttachmentUploadTask fromRow(const SQLiteStatement *statement);

    DaoImplNeeds *m_daoImplNeeds;
};

} // namespace storage_impl
