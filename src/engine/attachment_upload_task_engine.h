#pragma once

#include "engine/attachment_task_engine.h"

class AttachmentUploadTask;

// The upload tasks of attachments. Reached through Engine::attachmentUploadTaskEngine.
class AttachmentUploadTaskEngine : public AttachmentTaskEngine<AttachmentUploadTask>
{
public:
    using AttachmentTaskEngine::AttachmentTaskEngine;
};
