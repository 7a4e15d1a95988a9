#pragma once

#include "engine/events/attachment_task_engine_events.h"

// A download task was deleted.
class AttachmentDownloadTaskDeletedEngineEvent : public AttachmentTaskDeletedEngineEvent<AttachmentDownloadTaskEventKind>
{
public:
    using AttachmentTaskDeletedEngineEvent::AttachmentTaskDeletedEngineEvent;
};
