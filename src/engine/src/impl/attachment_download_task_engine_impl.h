#pragma once

#include "engine/src/attachment_download_task_engine.h"

class AttachmentDownloadTask;
class Engine;
class EngineEvent;
class QTimer;
class Storage;

namespace engine_impl {

// The download task engine over the storage: one task per stored
// attachment at most. Rule violations are logged and refused without a
// write or an event; a StorageException passes to the caller.
//
// Once an hour, first one hour after construction, a timer (a child of the
// engine) runs deleteObsoleteAttachmentDownloadTasks through the interface.
class AttachmentDownloadTaskEngineImpl : public AttachmentDownloadTaskEngine
{
    Q_OBJECT

public:
    static constexpr int ObsoleteTasksCleanupIntervalMillis = 3600000;

    // storage: not owned, must outlive the engine. engine: the facade, also
    // the Qt parent; its attachment engine answers the clean-up's lookups.
    AttachmentDownloadTaskEngineImpl(Storage *storage, Engine *engine);
    ~AttachmentDownloadTaskEngineImpl() override;

    // Refused for a missing attachment and for one that has a task already.
    void createAttachmentDownloadTask(const AttachmentDownloadTask &task) override;
    // Written and announced also when nothing changes.
    void updateAttachmentDownloadTask(const AttachmentDownloadTask &task) override;
    void deleteAttachmentDownloadTask(qint64 attachmentId) override;
    void deleteAttachmentDownloadTasksByAttachmentIds(const FlatSet<qint64> &attachmentIds) override;
    AttachmentDownloadTask findAttachmentDownloadTaskByAttachmentId(qint64 attachmentId) override;
    QList<AttachmentDownloadTask> selectAllAttachmentDownloadTasks() override;
    // Deletes the task rows of completed downloads whose file is gone, is no
    // regular file, has not the attachment's size, or whose attachment is
    // gone. Files and attachments are left alone.
    void deleteObsoleteAttachmentDownloadTasks() override;

signals:
    void engineEvent(const EngineEvent &event);

private:
    bool isObsolete(const AttachmentDownloadTask &task);

    Storage *m_storage;
    Engine *m_engine;
    QTimer *m_obsoleteTasksCleanupTimer;
};

} // namespace engine_impl
