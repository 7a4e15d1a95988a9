#pragma once

#include "engine/attachment_task_engine.h"

class AttachmentDownloadTask;

// The download tasks of attachments. Reached through
// Engine::attachmentDownloadTaskEngine.
class AttachmentDownloadTaskEngine : public AttachmentTaskEngine<AttachmentDownloadTask>
{
public:
    using AttachmentTaskEngine::AttachmentTaskEngine;

    // Deletes every obsolete download task; also run by the engine itself
    // once an hour.
    virtual void deleteObsoleteAttachmentDownloadTasks() = 0;
};
