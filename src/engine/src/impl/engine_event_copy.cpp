/*
 * Copies an engine event known only by its base reference into a new heap object of its concrete
 * class, held through a shared pointer to const, so the copy lives on after the original is gone.
 * copyEngineEvent picks the concrete class from the event's own type() tag and hands it to copyAs.
 * copyAs checks that tag against the object's real dynamic type before copying. Every way this can
 * fail gives a null pointer rather than a partial copy: a tag with no class here, a tag outside
 * the switch, or a tag that does not match the object.
 */
#include "engine/src/impl/engine_event_copy.h"

#include "engine/src/events/attachment_created_engine_event.h"
#include "engine/src/events/attachment_deleted_engine_event.h"
#include "engine/src/events/attachment_download_task_created_engine_event.h"
#include "engine/src/events/attachment_download_task_deleted_engine_event.h"
#include "engine/src/events/attachment_download_task_updated_engine_event.h"
#include "engine/src/events/attachment_updated_engine_event.h"
#include "engine/src/events/attachment_upload_task_created_engine_event.h"
#include "engine/src/events/attachment_upload_task_deleted_engine_event.h"
#include "engine/src/events/attachment_upload_task_updated_engine_event.h"
#include "engine/src/events/chat_history_cleared_engine_event.h"
#include "engine/src/events/local_data_item_created_engine_event.h"
#include "engine/src/events/local_data_item_deleted_engine_event.h"
#include "engine/src/events/room_created_engine_event.h"
#include "engine/src/events/room_deleted_engine_event.h"
#include "engine/src/events/room_updated_engine_event.h"
#include "engine/src/events/server_property_changed_engine_event.h"
#include "engine/src/events/text_message_deleted_engine_event.h"
#include "engine/src/events/text_messages_created_engine_event.h"
#include "engine/src/events/text_messages_marked_as_read_engine_event.h"
#include "engine/src/events/text_messages_updated_engine_event.h"
#include "engine/src/events/user_created_engine_event.h"
#include "engine/src/events/user_deleted_engine_event.h"
#include "engine/src/events/user_picture_changed_engine_event.h"
#include "engine/src/events/user_picture_deleted_engine_event.h"
#include "engine/src/events/user_to_room_relation_created_engine_event.h"
#include "engine/src/events/user_to_room_relation_deleted_engine_event.h"
#include "engine/src/events/user_to_room_relation_updated_engine_event.h"
#include "engine/src/events/user_updated_engine_event.h"

namespace engine_impl {

namespace {

// Copies the event as Event only if it really is one, or derives from one. The dynamic_cast guards
// against a type() tag that names another class, where a static cast would copy the wrong object.
// Example: an event whose tag says RoomCreatedEngineEvent but which is a UserCreatedEngineEvent
// gives null here.
template<typename Event>
std::shared_ptr<const EngineEvent> copyAs(const EngineEvent &event)
{
    const auto *concrete = dynamic_cast<const Event *>(&event);
    if (concrete == nullptr) {
        return nullptr;
    }
    // The copy goes through Event's copy constructor, so it holds whatever that constructor
    // copies; the shared pointer owns it and destroys it as an Event.
    return std::make_shared<const Event>(*concrete);
}

} // namespace

// Switches on the tag rather than trying each dynamic_cast in turn, so only one cast is done per
// call. Each case pairs a tag with its class. A new event class needs its case added here, or its
// events copy as null.
std::shared_ptr<const EngineEvent> copyEngineEvent(const EngineEvent &event)
{
    switch (event.type().value()) {
    case EngineEventType::UserCreatedEngineEvent:
        return copyAs<UserCreatedEngineEvent>(event);
    case EngineEventType::UserUpdatedEngineEvent:
        return copyAs<UserUpdatedEngineEvent>(event);
    case EngineEventType::UserDeletedEngineEvent:
        return copyAs<UserDeletedEngineEvent>(event);
    case EngineEventType::UserPictureChangedEngineEvent:
        return copyAs<UserPictureChangedEngineEvent>(event);
    case EngineEventType::UserPictureDeletedEngineEvent:
        return copyAs<UserPictureDeletedEngineEvent>(event);
    case EngineEventType::RoomCreatedEngineEvent:
        return copyAs<RoomCreatedEngineEvent>(event);
    case EngineEventType::RoomUpdatedEngineEvent:
        return copyAs<RoomUpdatedEngineEvent>(event);
    case EngineEventType::RoomDeletedEngineEvent:
        return copyAs<RoomDeletedEngineEvent>(event);
    case EngineEventType::ChatHistoryClearedEngineEvent:
        return copyAs<ChatHistoryClearedEngineEvent>(event);
    case EngineEventType::UserToRoomRelationCreatedEngineEvent:
        return copyAs<UserToRoomRelationCreatedEngineEvent>(event);
    case EngineEventType::UserToRoomRelationUpdatedEngineEvent:
        return copyAs<UserToRoomRelationUpdatedEngineEvent>(event);
    case EngineEventType::UserToRoomRelationDeletedEngineEvent:
        return copyAs<UserToRoomRelationDeletedEngineEvent>(event);
    case EngineEventType::TextMessagesCreatedEngineEvent:
        return copyAs<TextMessagesCreatedEngineEvent>(event);
    case EngineEventType::TextMessagesUpdatedEngineEvent:
        return copyAs<TextMessagesUpdatedEngineEvent>(event);
    case EngineEventType::TextMessageDeletedEngineEvent:
        return copyAs<TextMessageDeletedEngineEvent>(event);
    case EngineEventType::AttachmentCreatedEngineEvent:
        return copyAs<AttachmentCreatedEngineEvent>(event);
    case EngineEventType::AttachmentUpdatedEngineEvent:
        return copyAs<AttachmentUpdatedEngineEvent>(event);
    case EngineEventType::AttachmentDeletedEngineEvent:
        return copyAs<AttachmentDeletedEngineEvent>(event);
    case EngineEventType::AttachmentUploadTaskCreatedEngineEvent:
        return copyAs<AttachmentUploadTaskCreatedEngineEvent>(event);
    case EngineEventType::AttachmentUploadTaskUpdatedEngineEvent:
        return copyAs<AttachmentUploadTaskUpdatedEngineEvent>(event);
    case EngineEventType::AttachmentUploadTaskDeletedEngineEvent:
        return copyAs<AttachmentUploadTaskDeletedEngineEvent>(event);
    case EngineEventType::AttachmentDownloadTaskCreatedEngineEvent:
        return copyAs<AttachmentDownloadTaskCreatedEngineEvent>(event);
    case EngineEventType::AttachmentDownloadTaskUpdatedEngineEvent:
        return copyAs<AttachmentDownloadTaskUpdatedEngineEvent>(event);
    case EngineEventType::AttachmentDownloadTaskDeletedEngineEvent:
        return copyAs<AttachmentDownloadTaskDeletedEngineEvent>(event);
    case EngineEventType::LocalDataItemCreatedEngineEvent:
        return copyAs<LocalDataItemCreatedEngineEvent>(event);
    case EngineEventType::LocalDataItemDeletedEngineEvent:
        return copyAs<LocalDataItemDeletedEngineEvent>(event);
    case EngineEventType::ServerPropertyChangedEngineEvent:
        return copyAs<ServerPropertyChangedEngineEvent>(event);
    case EngineEventType::TextMessagesMarkedAsReadEngineEvent:
        return copyAs<TextMessagesMarkedAsReadEngineEvent>(event);
    // These two tags have no event class included here; they break out to the null result, the
    // same as an unknown tag.
    case EngineEventType::UserPictureCreatedEngineEvent:
    case EngineEventType::LocalDataItemUpdatedEngineEvent:
        break;
    }
    // Reached for the two tags above and for any value the switch does not list; callers must
    // expect null.
    return nullptr;
}

} // namespace engine_impl
