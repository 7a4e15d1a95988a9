/*
 * Declares the deleted-download-task event. It keeps the whole removed task by value, so listeners
 * still see its fields after the emitter has removed its row.
 */
#pragma once

#include "engine/src/events/engine_event.h"
#include "persistent_data_entities/src/attachment/attachment_download_task.h"

// A download task was deleted.
class AttachmentDownloadTaskDeletedEngineEvent : public EngineEvent
{
public:
    explicit AttachmentDownloadTaskDeletedEngineEvent(const AttachmentDownloadTask &deletedAttachmentDownloadTask);
    ~AttachmentDownloadTaskDeletedEngineEvent() override;

    const AttachmentDownloadTask &deletedAttachmentDownloadTask() const { return m_deletedAttachmentDownloadTask; }

    QString toString() const override;

private:
    AttachmentDownloadTask m_deletedAttachmentDownloadTask;
};
