/*
 * Declares the updated-upload-task event. It holds the new and the previous task by value, so
 * listeners can compare them.
 */
#pragma once

#include "engine/src/events/engine_event.h"
#include "persistent_data_entities/src/attachment/attachment_upload_task.h"

// A stored upload task was replaced.
class AttachmentUploadTaskUpdatedEngineEvent : public EngineEvent
{
public:
    // Both parameters have the same type, so swapping new and old compiles without complaint and
    // silently reverses their meaning.
    AttachmentUploadTaskUpdatedEngineEvent(const AttachmentUploadTask &attachmentUploadTask,
                                           const AttachmentUploadTask &oldAttachmentUploadTask);
    ~AttachmentUploadTaskUpdatedEngineEvent() override;

    // As written.
    const AttachmentUploadTask &attachmentUploadTask() const { return m_attachmentUploadTask; }
    // As stored before.
    const AttachmentUploadTask &oldAttachmentUploadTask() const { return m_oldAttachmentUploadTask; }

    QString toString() const override;

private:
    AttachmentUploadTask m_attachmentUploadTask;
    AttachmentUploadTask m_oldAttachmentUploadTask;
};
