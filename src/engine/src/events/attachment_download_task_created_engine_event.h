/*
 * Declares the created-download-task event. It pairs the new task with the attachment it belongs
 * to, so both reach listeners in one object.
 */
#pragma once

#include "engine/src/events/engine_event.h"
#include "persistent_data_entities/src/attachment/attachment.h"
#include "persistent_data_entities/src/attachment/attachment_download_task.h"

// A download task was created.
class AttachmentDownloadTaskCreatedEngineEvent : public EngineEvent
{
public:
    AttachmentDownloadTaskCreatedEngineEvent(const AttachmentDownloadTask &attachmentDownloadTask,
                                             const Attachment &attachment);
    ~AttachmentDownloadTaskCreatedEngineEvent() override;

    const AttachmentDownloadTask &attachmentDownloadTask() const { return m_attachmentDownloadTask; }
    // The attachment of the task.
    const Attachment &attachment() const { return m_attachment; }

    QString toString() const override;

private:
    // Both entities are held by value rather than as references to the emitter's objects, and the
    // accessors hand out references into this event.
    AttachmentDownloadTask m_attachmentDownloadTask;
    Attachment m_attachment;
};
