#pragma once

#include "engine/attachment_download_task_engine.h"
#include "engine/attachment_upload_task_engine.h"
#include "engine/events/attachment_task_engine_events.h"

class AttachmentDownloadTaskCreatedEngineEvent;
class AttachmentDownloadTaskDeletedEngineEvent;
class AttachmentDownloadTaskUpdatedEngineEvent;
class AttachmentDownloadTaskDao;
class AttachmentUploadTaskCreatedEngineEvent;
class AttachmentUploadTaskDeletedEngineEvent;
class AttachmentUploadTaskUpdatedEngineEvent;
class AttachmentUploadTaskDao;
class Engine;
class Storage;

namespace engine_impl {

// What tells the two task engines apart: besides the event kind, the engine
// interface, the event classes and the DAO.
struct AttachmentUploadTaskEngineKind : AttachmentUploadTaskEventKind
{
    using Engine = AttachmentUploadTaskEngine;
    using CreatedEvent = AttachmentUploadTaskCreatedEngineEvent;
    using UpdatedEvent = AttachmentUploadTaskUpdatedEngineEvent;
    using DeletedEvent = AttachmentUploadTaskDeletedEngineEvent;
    static AttachmentUploadTaskDao *dao(Storage *storage);
};

struct AttachmentDownloadTaskEngineKind : AttachmentDownloadTaskEventKind
{
    using Engine = AttachmentDownloadTaskEngine;
    using CreatedEvent = AttachmentDownloadTaskCreatedEngineEvent;
    using UpdatedEvent = AttachmentDownloadTaskUpdatedEngineEvent;
    using DeletedEvent = AttachmentDownloadTaskDeletedEngineEvent;
    static AttachmentDownloadTaskDao *dao(Storage *storage);
};

// The task engine of one kind over the storage, written once for both kinds:
// one task per stored attachment at most. Rule violations are logged and
// refused without a write or an event; a StorageException passes to the
// caller. Each kind's class (AttachmentUploadTaskEngineImpl, ...) derives from
// it and declares the engineEvent signal the events go out through.
// Instantiated for the two kinds in attachment_task_engine_impl.cpp.
template<typename Kind>
class AttachmentTaskEngineImpl : public Kind::Engine
{
public:
    using Task = typename Kind::Task;

    // storage: not owned, must outlive the engine. engine: the facade, also
    // the Qt parent.
    AttachmentTaskEngineImpl(Storage *storage, Engine *engine);
    ~AttachmentTaskEngineImpl() override;

    // Refused for a missing attachment and for one that has a task already.
    void createTask(const Task &task) override;
    // Written and announced also when nothing changes.
    void updateTask(const Task &task) override;
    void deleteTask(qint64 attachmentId) override;
    void deleteTasksByAttachmentIds(const FlatSet<qint64> &attachmentIds) override;
    Task findTaskByAttachmentId(qint64 attachmentId) override;
    QList<Task> selectAllTasks() override;

protected:
    // Emits the kind's engineEvent signal.
    virtual void emitEngineEvent(const EngineEvent &event) = 0;

    Storage *m_storage;
    Engine *m_engine;
};

} // namespace engine_impl
