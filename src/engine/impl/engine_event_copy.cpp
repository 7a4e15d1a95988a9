/*
 * Copies an engine event as its concrete class, chosen from the event's type tag through the
 * KESTRO_ENGINE_EVENT_TYPES list, so that the copy outlives an original owned by the emitting
 * operation. Each row of that list expands to one switch case: rows marked Yes call copyAs with
 * the class of the row's name, and rows marked No break out to the null result. Every class named
 * by a Yes row needs its header included above, or the expansion does not compile.
 */
#include "engine/impl/engine_event_copy.h"

#include "engine/events/attachment_created_engine_event.h"
#include "engine/events/attachment_deleted_engine_event.h"
#include "engine/events/attachment_download_task_created_engine_event.h"
#include "engine/events/attachment_download_task_deleted_engine_event.h"
#include "engine/events/attachment_download_task_updated_engine_event.h"
#include "engine/events/attachment_updated_engine_event.h"
#include "engine/events/attachment_upload_task_created_engine_event.h"
#include "engine/events/attachment_upload_task_deleted_engine_event.h"
#include "engine/events/attachment_upload_task_updated_engine_event.h"
#include "engine/events/chat_history_cleared_engine_event.h"
#include "engine/events/local_data_item_created_engine_event.h"
#include "engine/events/local_data_item_deleted_engine_event.h"
#include "engine/events/room_created_engine_event.h"
#include "engine/events/room_deleted_engine_event.h"
#include "engine/events/room_updated_engine_event.h"
#include "engine/events/server_property_changed_engine_event.h"
#include "engine/events/text_message_deleted_engine_event.h"
#include "engine/events/text_messages_created_engine_event.h"
#include "engine/events/text_messages_marked_as_read_engine_event.h"
#include "engine/events/text_messages_updated_engine_event.h"
#include "engine/events/user_created_engine_event.h"
#include "engine/events/user_deleted_engine_event.h"
#include "engine/events/user_picture_changed_engine_event.h"
#include "engine/events/user_picture_deleted_engine_event.h"
#include "engine/events/user_to_room_relation_created_engine_event.h"
#include "engine/events/user_to_room_relation_deleted_engine_event.h"
#include "engine/events/user_to_room_relation_updated_engine_event.h"
#include "engine/events/user_updated_engine_event.h"

namespace engine_impl {

namespace {

// The dynamic_cast checks that the event really is the class its type tag names; on a mismatch it
// returns null rather than building a copy of the wrong class.
template<typename Event>
std::shared_ptr<const EngineEvent> copyAs(const EngineEvent &event)
{
    const auto *concrete = dynamic_cast<const Event *>(&event);
    if (concrete == nullptr) {
        return nullptr;
    }
    // The copy constructor of the concrete class builds the copy, so none of its fields are lost
    // when the copy is held behind the base pointer.
    return std::make_shared<const Event>(*concrete);
}

} // namespace

std::shared_ptr<const EngineEvent> copyEngineEvent(const EngineEvent &event)
{
    // One case per row of the type list: a type with a class is copied as that
    // class, a type without one has nothing to copy.
#define KESTRO_ENGINE_EVENT_COPY_Yes(Name) \
    case EngineEventType::Name: \
        return copyAs<Name>(event);
#define KESTRO_ENGINE_EVENT_COPY_No(Name) \
    case EngineEventType::Name: \
        break;
// Token pasting picks the Yes or No macro from the row's third field; the row's number is not used
// here.
#define KESTRO_ENGINE_EVENT_COPY(number, Name, hasClass) KESTRO_ENGINE_EVENT_COPY_##hasClass(Name)
    switch (event.type().value()) {
        KESTRO_ENGINE_EVENT_TYPES(KESTRO_ENGINE_EVENT_COPY)
    }
#undef KESTRO_ENGINE_EVENT_COPY
#undef KESTRO_ENGINE_EVENT_COPY_No
#undef KESTRO_ENGINE_EVENT_COPY_Yes
    // Reached for rows marked No and for any type value that has no case in the list.
    return nullptr;
}

} // namespace engine_impl
