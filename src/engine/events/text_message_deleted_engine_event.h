/*
 * Declares the event for one deleted text message, held by value; unlike the created and updated
 * message events it declares no toString() of its own.
 */
#pragma once

#include "engine/events/engine_event.h"
#include "persistent_data_entities/text_message/text_message.h"

// A text message was deleted.
class TextMessageDeletedEngineEvent : public EngineEvent
{
public:
    explicit TextMessageDeletedEngineEvent(const TextMessage &textMessage);
    ~TextMessageDeletedEngineEvent() override;

    // The deleted row.
    const TextMessage &textMessage() const { return m_textMessage; }

private:
    TextMessage m_textMessage;
};
