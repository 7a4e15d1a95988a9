#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QList>
#include <QtCore/QObject>

// The tasks of one kind (upload or download) of attachments, one per
// attachment at most, keyed by the attachment's id. Reached through
// Engine::attachmentUploadTaskEngine and Engine::attachmentDownloadTaskEngine;
// the changes reach listeners through Engine::engineEvent as the kind's
// created, updated and deleted events (e.g. AttachmentUploadTaskCreatedEngineEvent).
// Main thread only.
template<typename Task>
class AttachmentTaskEngine : public QObject
{
public:
    explicit AttachmentTaskEngine(QObject *parent) : QObject(parent) {}

    // Stores a new task of a stored attachment; the created event.
    virtual void createTask(const Task &task) = 0;
    // Replaces a stored task; the updated event.
    virtual void updateTask(const Task &task) = 0;
    // The deleted event.
    virtual void deleteTask(qint64 attachmentId) = 0;
    virtual void deleteTasksByAttachmentIds(const FlatSet<qint64> &attachmentIds) = 0;
    // The null task when absent.
    virtual Task findTaskByAttachmentId(qint64 attachmentId) = 0;
    virtual QList<Task> selectAllTasks() = 0;
};
