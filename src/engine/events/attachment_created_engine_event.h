/*
 * Declares the event for a created attachment record; it holds its own copy, so later changes to
 * the stored row do not alter it.
 */
#pragma once

#include "engine/events/engine_event.h"
#include "persistent_data_entities/attachment/attachment.h"

// An attachment record was created.
class AttachmentCreatedEngineEvent : public EngineEvent
{
public:
    explicit AttachmentCreatedEngineEvent(const Attachment &attachment);
    ~AttachmentCreatedEngineEvent() override;

    const Attachment &attachment() const { return m_attachment; }

private:
    Attachment m_attachment;
};
