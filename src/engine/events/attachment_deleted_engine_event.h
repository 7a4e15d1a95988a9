#pragma once

#include "engine/events/engine_event.h"

#include <QtCore/QtGlobal>

// An attachment record was deleted.
class AttachmentDeletedEngineEvent : public EngineEvent
{
public:
    AttachmentDeletedEngineEvent(qint64 attachmentId, qint64 textMessageId);
    ~AttachmentDeletedEngineEvent() override;

    qint64 attachmentId() const { return m_attachmentId; }
    // The text message the attachment belonged to.
    qint64 textMessageId() const { return m_textMessageId; }

private:
    qint64 m_attachmentId;
    qint64 m_textMessageId;
};
