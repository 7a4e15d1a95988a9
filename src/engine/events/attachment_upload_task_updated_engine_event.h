#pragma once

#include "engine/events/attachment_task_engine_events.h"

// A stored upload task was replaced.
class AttachmentUploadTaskUpdatedEngineEvent : public AttachmentTaskUpdatedEngineEvent<AttachmentUploadTaskEventKind>
{
public:
    using AttachmentTaskUpdatedEngineEvent::AttachmentTaskUpdatedEngineEvent;
};
