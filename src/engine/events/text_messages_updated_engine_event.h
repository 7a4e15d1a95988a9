/*
 * Declares the update event for a batch of text messages. The new set and the old set are held by
 * value side by side and returned by reference, and toString() prints the two.
 */
#pragma once

#include "engine/events/engine_event.h"
#include "persistent_data_entities/text_message/text_message_set.h"

// Stored text messages were replaced.
class TextMessagesUpdatedEngineEvent : public EngineEvent
{
public:
    TextMessagesUpdatedEngineEvent(const TextMessageSet &textMessages, const TextMessageSet &oldTextMessages);
    ~TextMessagesUpdatedEngineEvent() override;

    // As written.
    const TextMessageSet &textMessages() const { return m_textMessages; }
    // As stored before.
    const TextMessageSet &oldTextMessages() const { return m_oldTextMessages; }

    QString toString() const override;

private:
    TextMessageSet m_textMessages;
    TextMessageSet m_oldTextMessages;
};
