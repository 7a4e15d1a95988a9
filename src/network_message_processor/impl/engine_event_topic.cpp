/*
 * Sorts engine event types into the coarse topics of EngineEventTopic with one switch, so that a
 * handler compares an event's topic with the data it reads instead of listing event types itself.
 */
#include "network_message_processor/impl/engine_event_topic.h"

namespace network_message_processor_impl {

// Pure and stateless. A new event type needs a case here, or it is reported as Other.
EngineEventTopic::Value EngineEventTopic::of(EngineEventType type)
{
    switch (type.value()) {
    case EngineEventType::UserCreatedEngineEvent:
    case EngineEventType::UserUpdatedEngineEvent:
    case EngineEventType::UserPictureCreatedEngineEvent:
    case EngineEventType::UserPictureChangedEngineEvent:
    case EngineEventType::UserPictureDeletedEngineEvent:
        return UserRecords;
    case EngineEventType::RoomCreatedEngineEvent:
    case EngineEventType::RoomUpdatedEngineEvent:
    case EngineEventType::RoomDeletedEngineEvent:
    // A cleared chat history counts as a room change, not a message change, so a check on
    // TextMessages alone does not catch it.
    case EngineEventType::ChatHistoryClearedEngineEvent:
        return Rooms;
    case EngineEventType::UserToRoomRelationCreatedEngineEvent:
    case EngineEventType::UserToRoomRelationUpdatedEngineEvent:
    case EngineEventType::UserToRoomRelationDeletedEngineEvent:
        return Memberships;
    case EngineEventType::TextMessagesCreatedEngineEvent:
    case EngineEventType::TextMessagesUpdatedEngineEvent:
    case EngineEventType::TextMessageDeletedEngineEvent:
        return TextMessages;
    // Read marks and attachment changes share MessageMarks, apart from TextMessages, so they are
    // not taken as changes to the messages' own records.
    case EngineEventType::TextMessagesMarkedAsReadEngineEvent:
    case EngineEventType::AttachmentCreatedEngineEvent:
    case EngineEventType::AttachmentUpdatedEngineEvent:
    case EngineEventType::AttachmentDeletedEngineEvent:
        return MessageMarks;
    case EngineEventType::AttachmentUploadTaskCreatedEngineEvent:
    case EngineEventType::AttachmentUploadTaskUpdatedEngineEvent:
    case EngineEventType::AttachmentUploadTaskDeletedEngineEvent:
    case EngineEventType::AttachmentDownloadTaskCreatedEngineEvent:
    case EngineEventType::AttachmentDownloadTaskUpdatedEngineEvent:
    case EngineEventType::AttachmentDownloadTaskDeletedEngineEvent:
        return Transfers;
    case EngineEventType::LocalDataItemCreatedEngineEvent:
    case EngineEventType::LocalDataItemUpdatedEngineEvent:
    case EngineEventType::LocalDataItemDeletedEngineEvent:
    case EngineEventType::ServerPropertyChangedEngineEvent:
        return Settings;
    // Every type without a case lands here, including any type added later, so no event goes
    // without a topic.
    default:
        return Other;
    }
}

} // namespace network_message_processor_impl
