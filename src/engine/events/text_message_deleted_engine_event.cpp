/*
 * Builds the deletion event around its own TextMessage member; the destructor is defaulted here,
 * out of line.
 */
#include "engine/events/text_message_deleted_engine_event.h"

TextMessageDeletedEngineEvent::TextMessageDeletedEngineEvent(const TextMessage &textMessage)
    : EngineEvent(EngineEventType::TextMessageDeletedEngineEvent)
    , m_textMessage(textMessage)
{
}

TextMessageDeletedEngineEvent::~TextMessageDeletedEngineEvent() = default;
