/*
 * Tells whether an engine event may change what a window of one room's text messages shows.
 * Message creation, update and deletion events are judged by the room of the messages they carry,
 * and room created or updated events never count. Every other event is judged by its topic, and a
 * topic that matches no case is treated as a change.
 */
#include "network_message_processor/impl/handlers/text_message/room_window_change.h"

#include "engine/events/engine_event.h"
#include "engine/events/text_message_deleted_engine_event.h"
#include "engine/events/text_messages_created_engine_event.h"
#include "engine/events/text_messages_updated_engine_event.h"
#include "network_message_processor/impl/engine_event_topic.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_set.h"

namespace network_message_processor_impl {

namespace room_window_change {

// True when at least one message of the set is in the room; an empty set gives false.
bool touches(const TextMessageSet &textMessages, qint64 roomId)
{
    for (const TextMessage &textMessage : textMessages) {
        if (textMessage.roomId() == roomId)
            return true;
    }
    return false;
}

} // namespace room_window_change

bool RoomWindowChange::mayChange(const EngineEvent &event, qint64 roomId)
{
    using room_window_change::touches;
    switch (event.type().value()) {
    case EngineEventType::RoomCreatedEngineEvent:
    case EngineEventType::RoomUpdatedEngineEvent:
        return false;
    case EngineEventType::TextMessagesCreatedEngineEvent:
        return touches(static_cast<const TextMessagesCreatedEngineEvent &>(event).textMessages(), roomId);
    case EngineEventType::TextMessagesUpdatedEngineEvent: {
        const auto &updated = static_cast<const TextMessagesUpdatedEngineEvent &>(event);
        // The old records are checked too, so a message whose earlier version was in the room
        // counts even if its new version is not.
        return touches(updated.textMessages(), roomId) || touches(updated.oldTextMessages(), roomId);
    }
    case EngineEventType::TextMessageDeletedEngineEvent:
        return static_cast<const TextMessageDeletedEngineEvent &>(event).textMessage().roomId() == roomId;
    default:
        break;
    }
    // Events not named in the first switch are judged by their topic.
    switch (EngineEventTopic::of(event.type())) {
    case EngineEventTopic::UserRecords:
    case EngineEventTopic::Memberships:
    case EngineEventTopic::Transfers:
    case EngineEventTopic::Settings:
        return false;
    case EngineEventTopic::Rooms:
    case EngineEventTopic::TextMessages:
    case EngineEventTopic::MessageMarks:
    case EngineEventTopic::Other:
        // Read marks, attachments, deletions of users, rooms or histories.
        return true;
    }
    // Reached only if the topic matches no case; a change is assumed.
    return true;
}

} // namespace network_message_processor_impl
