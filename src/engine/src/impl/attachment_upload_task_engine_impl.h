#pragma once

#include "engine/src/attachment_upload_task_engine.h"

class Engine;
class EngineEvent;
class Storage;

namespace engine_impl {

// The upload task engine over the storage: one task per stored attachment
// at most. Rule violations are logged and refused without a write or an
// event; a StorageException passes to the caller.
class AttachmentUploadTaskEngineImpl : public AttachmentUploadTaskEngine
{
    Q_OBJECT

public:
    // storage: not owned, must outlive the engine. engine: the facade, also
    // the Qt parent.
    AttachmentUploadTaskEngineImpl(Storage *storage, Engine *engine);
    ~AttachmentUploadTaskEngineImpl() override;

    // Refused for a missing attachment and for one that has a task already.
    void createAttachmentUploadTask(const AttachmentUploadTask &task) override;
    // Written and announced also when nothing changes.
    void updateAttachmentUploadTask(const AttachmentUploadTask &task) override;
    void deleteAttachmentUploadTask(qint64 attachmentId) override;
    void deleteAttachmentUploadTasksByAttachmentIds(const FlatSet<qint64> &attachmentIds) override;
    AttachmentUploadTask findAttachmentUploadTaskByAttachmentId(qint64 attachmentId) override;
    QList<AttachmentUploadTask> selectAllAttachmentUploadTasks() override;

signals:
    void engineEvent(const EngineEvent &event);

private:
    Storage *m_storage;
    // Kept with the common engine members; this engine calls no other.
    [[maybe_unused]] Engine *m_engine;
};

} // namespace engine_impl
