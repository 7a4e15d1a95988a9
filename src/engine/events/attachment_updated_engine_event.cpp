/*
 * Builds the updated event with copies of the record as written and as stored before, so listeners
 * can compare the two.
 */
#include "engine/events/attachment_updated_engine_event.h"

AttachmentUpdatedEngineEvent::AttachmentUpdatedEngineEvent(const Attachment &attachment,
                                                           const Attachment &oldAttachment)
    : EngineEvent(EngineEventType::AttachmentUpdatedEngineEvent)
    , m_attachment(attachment)
    , m_oldAttachment(oldAttachment)
{
}

AttachmentUpdatedEngineEvent::~AttachmentUpdatedEngineEvent() = default;
