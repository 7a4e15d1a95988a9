#include "engine/events/attachment_deleted_engine_event.h"

AttachmentDeletedEngineEvent::AttachmentDeletedEngineEvent(qint64 attachmentId, qint64 textMessageId)
    : EngineEvent(EngineEventType::AttachmentDeletedEngineEvent)
    , m_attachmentId(attachmentId)
    , m_textMessageId(textMessageId)
{
}

AttachmentDeletedEngineEvent::~AttachmentDeletedEngineEvent() = default;
