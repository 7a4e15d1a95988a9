#pragma once

#include "persistent_data_entities/src/entity_ids/flat_set.h"

#include <QtCore/QList>
#include <QtCore/QObject>

class AttachmentUploadTask;

// The upload tasks of attachments, one per attachment at most, keyed by the
// attachment's id. Reached through Engine::attachmentUploadTaskEngine; its
// changes reach listeners through Engine::engineEvent. Main thread only.
class AttachmentUploadTaskEngine : public QObject
{
public:
    explicit AttachmentUploadTaskEngine(QObject *parent);
    ~AttachmentUploadTaskEngine() override;

    // Stores a new task of a stored attachment; AttachmentUploadTaskCreatedEngineEvent.
    virtual void createAttachmentUploadTask(const AttachmentUploadTask &task) = 0;
    // Replaces a stored task; AttachmentUploadTaskUpdatedEngineEvent.
    virtual void updateAttachmentUploadTask(const AttachmentUploadTask &task) = 0;
    // AttachmentUploadTaskDeletedEngineEvent.
    virtual void deleteAttachmentUploadTask(qint64 attachmentId) = 0;
    virtual void deleteAttachmentUploadTasksByAttachmentIds(const FlatSet<qint64> &attachmentIds) = 0;
    // The null task when absent.
    virtual AttachmentUploadTask findAttachmentUploadTaskByAttachmentId(qint64 attachmentId) = 0;
    virtual QList<AttachmentUploadTask> selectAllAttachmentUploadTasks() = 0;
};
