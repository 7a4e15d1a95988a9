/*
 * Declares the deleted-upload-task event. It keeps the whole removed task by value rather than
 * just its attachment id.
 */
#pragma once

#include "engine/src/events/engine_event.h"
#include "persistent_data_entities/src/attachment/attachment_upload_task.h"

// An upload task was deleted.
class AttachmentUploadTaskDeletedEngineEvent : public EngineEvent
{
public:
    explicit AttachmentUploadTaskDeletedEngineEvent(const AttachmentUploadTask &deletedAttachmentUploadTask);
    ~AttachmentUploadTaskDeletedEngineEvent() override;

    const AttachmentUploadTask &deletedAttachmentUploadTask() const { return m_deletedAttachmentUploadTask; }

    QString toString() const override;

private:
    AttachmentUploadTask m_deletedAttachmentUploadTask;
};
