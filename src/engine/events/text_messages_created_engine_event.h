#pragma once

#include "engine/events/engine_event.h"
#include "persistent_data_entities/text_message/text_message_set.h"

// Text messages were stored for the first time.
class TextMessagesCreatedEngineEvent : public EngineEvent
{
public:
    TextMessagesCreatedEngineEvent(const TextMessageSet &textMessages, bool isNewlyCreated);
    ~TextMessagesCreatedEngineEvent() override;

    const TextMessageSet &textMessages() const { return m_textMessages; }
    // True for a message just posted, false for imported ones.
    bool isNewlyCreated() const { return m_isNewlyCreated; }

    QString toString() const override;

private:
    TextMessageSet m_textMessages;
    bool m_isNewlyCreated;
};
