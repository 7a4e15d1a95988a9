#pragma once

#include "engine/events/attachment_task_engine_events.h"

// A download task was created.
class AttachmentDownloadTaskCreatedEngineEvent : public AttachmentTaskCreatedEngineEvent<AttachmentDownloadTaskEventKind>
{
public:
    using AttachmentTaskCreatedEngineEvent::AttachmentTaskCreatedEngineEvent;
};
