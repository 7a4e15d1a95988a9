#pragma once

#include "engine/events/attachment_task_engine_events.h"

// An upload task was created.
class AttachmentUploadTaskCreatedEngineEvent : public AttachmentTaskCreatedEngineEvent<AttachmentUploadTaskEventKind>
{
public:
    using AttachmentTaskCreatedEngineEvent::AttachmentTaskCreatedEngineEvent;
};
