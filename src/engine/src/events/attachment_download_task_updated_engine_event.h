/*
 * Declares the updated-download-task event. It holds both versions of the task by value, so a
 * listener can compare them field by field.
 */
#pragma once

#include "engine/src/events/engine_event.h"
#include "persistent_data_entities/src/attachment/attachment_download_task.h"

// A stored download task was replaced.
class AttachmentDownloadTaskUpdatedEngineEvent : public EngineEvent
{
public:
    // Argument order matters here: both parameters share a type, so swapping them still compiles
    // but reverses new and old.
    AttachmentDownloadTaskUpdatedEngineEvent(const AttachmentDownloadTask &attachmentDownloadTask,
                                             const AttachmentDownloadTask &oldAttachmentDownloadTask);
    ~AttachmentDownloadTaskUpdatedEngineEvent() override;

    // As written.
    const AttachmentDownloadTask &attachmentDownloadTask() const { return m_attachmentDownloadTask; }
    // As stored before.
    const AttachmentDownloadTask &oldAttachmentDownloadTask() const { return m_oldAttachmentDownloadTask; }

    QString toString() const override;

private:
    AttachmentDownloadTask m_attachmentDownloadTask;
    AttachmentDownloadTask m_oldAttachmentDownloadTask;
};
