/*
 * Builds the read event, which carries only the reader's user id and neither the messages nor
 * their room.
 */
#include "engine/events/text_messages_marked_as_read_engine_event.h"

TextMessagesMarkedAsReadEngineEvent::TextMessagesMarkedAsReadEngineEvent(qint64 readerUserId)
    : EngineEvent(EngineEventType::TextMessagesMarkedAsReadEngineEvent)
    , m_readerUserId(readerUserId)
{
}

TextMessagesMarkedAsReadEngineEvent::~TextMessagesMarkedAsReadEngineEvent() = default;
