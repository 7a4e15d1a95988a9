/*
 * Declares the created-upload-task event. It carries the new task together with its attachment, so
 * listeners get both in one object.
 */
#pragma once

#include "engine/src/events/engine_event.h"
#include "persistent_data_entities/src/attachment/attachment.h"
#include "persistent_data_entities/src/attachment/attachment_upload_task.h"

// An upload task was created.
class AttachmentUploadTaskCreatedEngineEvent : public EngineEvent
{
public:
    AttachmentUploadTaskCreatedEngineEvent(const AttachmentUploadTask &attachmentUploadTask,
                                           const Attachment &attachment);
    ~AttachmentUploadTaskCreatedEngineEvent() override;

    const AttachmentUploadTask &attachmentUploadTask() const { return m_attachmentUploadTask; }
    // The attachment of the task.
    const Attachment &attachment() const { return m_attachment; }

    QString toString() const override;

private:
    // Both members are held by value, and the accessors return references into this event, which
    // are valid only while the event lives.
    AttachmentUploadTask m_attachmentUploadTask;
    Attachment m_attachment;
};
