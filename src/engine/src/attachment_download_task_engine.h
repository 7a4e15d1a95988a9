#pragma once

#include "persistent_data_entities/src/entity_ids/flat_set.h"

#include <QtCore/QList>
#include <QtCore/QObject>

class AttachmentDownloadTask;

// The download tasks of attachments, one per attachment at most, keyed by the
// attachment's id. Reached through Engine::attachmentDownloadTaskEngine; its
// changes reach listeners through Engine::engineEvent. Main thread only.
class AttachmentDownloadTaskEngine : public QObject
{
public:
    explicit AttachmentDownloadTaskEngine(QObject *parent);
    ~AttachmentDownloadTaskEngine() override;

    // Stores a new task of a stored attachment; AttachmentDownloadTaskCreatedEngineEvent.
    virtual void createAttachmentDownloadTask(const AttachmentDownloadTask &task) = 0;
    // Replaces a stored task; AttachmentDownloadTaskUpdatedEngineEvent.
    virtual void updateAttachmentDownloadTask(const AttachmentDownloadTask &task) = 0;
    // AttachmentDownloadTaskDeletedEngineEvent.
    virtual void deleteAttachmentDownloadTask(qint64 attachmentId) = 0;
    virtual void deleteAttachmentDownloadTasksByAttachmentIds(const FlatSet<qint64> &attachmentIds) = 0;
    // The null task when absent.
    virtual AttachmentDownloadTask findAttachmentDownloadTaskByAttachmentId(qint64 attachmentId) = 0;
    virtual QList<AttachmentDownloadTask> selectAllAttachmentDownloadTasks() = 0;
    // Deletes every obsolete download task; also run by the engine itself
    // once an hour.
    virtual void deleteObsoleteAttachmentDownloadTasks() = 0;
};
