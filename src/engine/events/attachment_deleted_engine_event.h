#pragma once

#include "engine/events/engine_event.h"

#include <QtCore/QtGlobal>

// An attachment record was deleted.
class AttachmentDeletedEngineEvent : public EngineEvent
{
public:
    AttachmentDeletedEngineEvent(qint64 attachmentId, qint64 textMessageId, qint64 roomId);
    ~AttachmentDeletedEngineEvent() override;

    qint64 attachmentId() const { return m_attachmentId; }
    // The text message the attachment belonged to.
    qint64 textMessageId() const { return m_textMessageId; }
    // Its room. Carried because the event is delivered after the operation
    // ends, when a deleted message that held the attachment is gone too.
    qint64 roomId() const { return m_roomId; }

private:
    qint64 m_attachmentId;
    qint64 m_textMessageId;
    qint64 m_roomId;
};
