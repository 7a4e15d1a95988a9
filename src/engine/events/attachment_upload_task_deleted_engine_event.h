#pragma once

#include "engine/events/attachment_task_engine_events.h"

// An upload task was deleted.
class AttachmentUploadTaskDeletedEngineEvent : public AttachmentTaskDeletedEngineEvent<AttachmentUploadTaskEventKind>
{
public:
    using AttachmentTaskDeletedEngineEvent::AttachmentTaskDeletedEngineEvent;
};
