#pragma once

#include "engine/events/engine_event_type.h"

namespace network_message_processor_impl {

// What an engine event is about, for the handlers that tell whether an event
// may have changed what they read: each event type has one topic, and a type
// no topic names counts as Other, which may change anything.
class EngineEventTopic
{
public:
    enum Value {
        // A user's record or picture created or changed (not his deletion).
        UserRecords,
        // A room created, updated or deleted, or its history cleared.
        Rooms,
        // A membership created, updated or deleted.
        Memberships,
        // Messages created, updated or deleted.
        TextMessages,
        // Messages marked as read, or their attachments created, updated or
        // deleted.
        MessageMarks,
        // Attachment upload and download tasks.
        Transfers,
        // Local data items and server properties.
        Settings,
        // A user's deletion, or a type without a topic.
        Other
    };

    EngineEventTopic() = delete;

    static Value of(EngineEventType type);
};

} // namespace network_message_processor_impl
