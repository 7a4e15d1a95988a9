#pragma once

#include "engine/events/attachment_task_engine_events.h"

// A stored download task was replaced.
class AttachmentDownloadTaskUpdatedEngineEvent : public AttachmentTaskUpdatedEngineEvent<AttachmentDownloadTaskEventKind>
{
public:
    using AttachmentTaskUpdatedEngineEvent::AttachmentTaskUpdatedEngineEvent;
};
