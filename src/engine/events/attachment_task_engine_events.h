#pragma once

#include "engine/events/engine_event.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_download_task.h"
#include "persistent_data_entities/attachment/attachment_upload_task.h"

// The events of the two kinds of attachment tasks, written once; each kind's
// classes (AttachmentUploadTaskCreatedEngineEvent, ...) derive from these.
// A kind names its task and its three event types:
struct AttachmentUploadTaskEventKind
{
    using Task = AttachmentUploadTask;
    static constexpr char taskName[] = "AttachmentUploadTask";
    static constexpr EngineEventType::Value created = EngineEventType::AttachmentUploadTaskCreatedEngineEvent;
    static constexpr EngineEventType::Value updated = EngineEventType::AttachmentUploadTaskUpdatedEngineEvent;
    static constexpr EngineEventType::Value deleted = EngineEventType::AttachmentUploadTaskDeletedEngineEvent;
};

struct AttachmentDownloadTaskEventKind
{
    using Task = AttachmentDownloadTask;
    static constexpr char taskName[] = "AttachmentDownloadTask";
    static constexpr EngineEventType::Value created = EngineEventType::AttachmentDownloadTaskCreatedEngineEvent;
    static constexpr EngineEventType::Value updated = EngineEventType::AttachmentDownloadTaskUpdatedEngineEvent;
    static constexpr EngineEventType::Value deleted = EngineEventType::AttachmentDownloadTaskDeletedEngineEvent;
};

// The labels of toString: "m_<prefix><taskName>", with the task name's first
// letter lower-cased when there is no prefix ("m_attachmentUploadTask",
// "m_oldAttachmentUploadTask").
QString attachmentTaskEventLabel(const char *prefix, const char *taskName);

// A task was created.
template<typename Kind>
class AttachmentTaskCreatedEngineEvent : public EngineEvent
{
public:
    using Task = typename Kind::Task;

    AttachmentTaskCreatedEngineEvent(const Task &task, const Attachment &attachment);
    ~AttachmentTaskCreatedEngineEvent() override;

    const Task &task() const { return m_task; }
    // The attachment of the task.
    const Attachment &attachment() const { return m_attachment; }

    // "<class>[m_attachmentUploadTask=<task>, m_attachment=<attachment>]".
    QString toString() const override;

private:
    Task m_task;
    Attachment m_attachment;
};

// A stored task was replaced.
template<typename Kind>
class AttachmentTaskUpdatedEngineEvent : public EngineEvent
{
public:
    using Task = typename Kind::Task;

    AttachmentTaskUpdatedEngineEvent(const Task &task, const Task &oldTask);
    ~AttachmentTaskUpdatedEngineEvent() override;

    // As written.
    const Task &task() const { return m_task; }
    // As stored before.
    const Task &oldTask() const { return m_oldTask; }

    // "<class>[m_attachmentUploadTask=<task>, m_oldAttachmentUploadTask=<old task>]".
    QString toString() const override;

private:
    Task m_task;
    Task m_oldTask;
};

// A task was deleted.
template<typename Kind>
class AttachmentTaskDeletedEngineEvent : public EngineEvent
{
public:
    using Task = typename Kind::Task;

    explicit AttachmentTaskDeletedEngineEvent(const Task &deletedTask);
    ~AttachmentTaskDeletedEngineEvent() override;

    const Task &deletedTask() const { return m_deletedTask; }

    // "<class>[m_deletedAttachmentUploadTask=<task>]".
    QString toString() const override;

private:
    Task m_deletedTask;
};

extern template class AttachmentTaskCreatedEngineEvent<AttachmentUploadTaskEventKind>;
extern template class AttachmentTaskCreatedEngineEvent<AttachmentDownloadTaskEventKind>;
extern template class AttachmentTaskUpdatedEngineEvent<AttachmentUploadTaskEventKind>;
extern template class AttachmentTaskUpdatedEngineEvent<AttachmentDownloadTaskEventKind>;
extern template class AttachmentTaskDeletedEngineEvent<AttachmentUploadTaskEventKind>;
extern template class AttachmentTaskDeletedEngineEvent<AttachmentDownloadTaskEventKind>;
