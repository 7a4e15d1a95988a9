/*
 * Builds the deleted event from the attachment's, text message's and room's ids; it keeps no
 * record, only these three numbers.
 */
#include "engine/events/attachment_deleted_engine_event.h"

AttachmentDeletedEngineEvent::AttachmentDeletedEngineEvent(qint64 attachmentId, qint64 textMessageId, qint64 roomId)
    : EngineEvent(EngineEventType::AttachmentDeletedEngineEvent)
    , m_attachmentId(attachmentId)
    , m_textMessageId(textMessageId)
    , m_roomId(roomId)
{
}

AttachmentDeletedEngineEvent::~AttachmentDeletedEngineEvent() = default;
