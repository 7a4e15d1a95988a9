#pragma once

#include "engine/events/engine_event.h"
#include "persistent_data_entities/attachment/attachment.h"

// A stored attachment record was replaced.
class AttachmentUpdatedEngineEvent : public EngineEvent
{
public:
    AttachmentUpdatedEngineEvent(const Attachment &attachment, const Attachment &oldAttachment);
    ~AttachmentUpdatedEngineEvent() override;

    // As written.
    const Attachment &attachment() const { return m_attachment; }
    // As stored before.
    const Attachment &oldAttachment() const { return m_oldAttachment; }

private:
    Attachment m_attachment;
    Attachment m_oldAttachment;
};
