/*
 * Builds the created event, keeping its own copy of the attachment record for listeners.
 */
#include "engine/events/attachment_created_engine_event.h"

AttachmentCreatedEngineEvent::AttachmentCreatedEngineEvent(const Attachment &attachment)
    : EngineEvent(EngineEventType::AttachmentCreatedEngineEvent)
    , m_attachment(attachment)
{
}

AttachmentCreatedEngineEvent::~AttachmentCreatedEngineEvent() = default;
