/*
 * Checks engine_impl::copyEngineEvent against one instance of each engine event class: every copy
 * must be a distinct object with the same dynamic C++ type, the same engine event type and the
 * same text form. Some classes leave part of their payload out of toString, so a second block
 * casts chosen copies back and reads those fields directly. The values are picked so each new and
 * old pair differs in at least one field, which makes a swapped or dropped part detectable.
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
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_download_task.h"
#include "persistent_data_entities/attachment/attachment_upload_task.h"
#include "persistent_data_entities/local_data/local_data_item.h"
#include "persistent_data_entities/server_property/server_property.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "persistent_data_entities/user/user.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A copy made for delayed delivery must be indistinguishable from the
// original, payload included, for every class a listener can receive.
TEST(EngineEventCopy, EveryEventClassKeepsItsTypeAndPayload)
{
    // The new and old users differ in name, status, flag and the last timestamp, so a copy that
    // swapped or lost one of them would not match.
    const User user(3, "carol", "hash", UserStatus::Suspended, true, UserProperties(), 10, 20);
    const User oldUser(3, "caroline", "hash", UserStatus::Active, false, UserProperties(), 10, 15);
    const TextMessage message(40, 3, 7, 0, TextMessageType::Regular, TextMarkupType::TextPlain, "hello",
                              TextMessageProperties(), 100, 200);
    const TextMessage oldMessage(40, 3, 7, 0, TextMessageType::Regular, TextMarkupType::TextPlain, "hi",
                                 TextMessageProperties(), 100, 150);
    // The attachments differ in file name, payload (20 bytes against empty) and last timestamp.
    const Attachment attachment(50, 40, 7, AttachmentState::Initial, "a.txt", 12, QByteArray(20, 'x'),
                                AttachmentProperties(), 100, 200);
    const Attachment oldAttachment(50, 40, 7, AttachmentState::Initial, "b.txt", 12, QByteArray(),
                                   AttachmentProperties(), 100, 150);
    // Each task pair differs only in state, so the copy must keep the state of both the new and
    // the old task.
    const AttachmentUploadTask uploadTask(50, "/up", AttachmentUploadTaskState::Active);
    const AttachmentUploadTask oldUploadTask(50, "/up", AttachmentUploadTaskState::Paused);
    const AttachmentDownloadTask downloadTask(50, "/down", AttachmentDownloadTaskState::Completed);
    const AttachmentDownloadTask oldDownloadTask(50, "/down", AttachmentDownloadTaskState::Active);
    const LocalDataItem item(60, LocalDataItemDataType::TextMessagesReadTimestamps, "data");
    const ServerProperty property = ServerProperty::fromKestroServerId("new");
    const ServerProperty oldProperty = ServerProperty::fromKestroServerId("old");
    // Two different sets, so the events that take both show a swap; ChatHistoryCleared receives
    // them in the reverse order.
    const FlatSet<qint64> ids{9, 1, 5};
    const FlatSet<qint64> otherIds{2};

    // The indices used below are 1 UserUpdated, 14 TextMessageDeleted, 16 AttachmentUpdated, 17
    // AttachmentDeleted and 27 TextMessagesMarkedAsRead.
    const QList<std::shared_ptr<const EngineEvent>> events{
        std::make_shared<UserCreatedEngineEvent>(3),
        std::make_shared<UserUpdatedEngineEvent>(user, oldUser),
        std::make_shared<UserDeletedEngineEvent>(3, ids, otherIds),
        std::make_shared<UserPictureChangedEngineEvent>(3),
        std::make_shared<UserPictureDeletedEngineEvent>(3),
        std::make_shared<RoomCreatedEngineEvent>(7),
        std::make_shared<RoomUpdatedEngineEvent>(7),
        std::make_shared<RoomDeletedEngineEvent>(7, ids, otherIds),
        std::make_shared<ChatHistoryClearedEngineEvent>(7, otherIds, ids),
        std::make_shared<UserToRoomRelationCreatedEngineEvent>(3, 7),
        std::make_shared<UserToRoomRelationUpdatedEngineEvent>(3, 7),
        std::make_shared<UserToRoomRelationDeletedEngineEvent>(3, 7, ids),
        std::make_shared<TextMessagesCreatedEngineEvent>(TextMessageSet(message), true),
        std::make_shared<TextMessagesUpdatedEngineEvent>(TextMessageSet(message), TextMessageSet(oldMessage)),
        std::make_shared<TextMessageDeletedEngineEvent>(message),
        std::make_shared<AttachmentCreatedEngineEvent>(attachment),
        std::make_shared<AttachmentUpdatedEngineEvent>(attachment, oldAttachment),
        std::make_shared<AttachmentDeletedEngineEvent>(50, 40, 30),
        std::make_shared<AttachmentUploadTaskCreatedEngineEvent>(uploadTask, attachment),
        std::make_shared<AttachmentUploadTaskUpdatedEngineEvent>(uploadTask, oldUploadTask),
        std::make_shared<AttachmentUploadTaskDeletedEngineEvent>(uploadTask),
        std::make_shared<AttachmentDownloadTaskCreatedEngineEvent>(downloadTask, attachment),
        std::make_shared<AttachmentDownloadTaskUpdatedEngineEvent>(downloadTask, oldDownloadTask),
        std::make_shared<AttachmentDownloadTaskDeletedEngineEvent>(downloadTask),
        std::make_shared<LocalDataItemCreatedEngineEvent>(item),
        std::make_shared<LocalDataItemDeletedEngineEvent>(item),
        std::make_shared<ServerPropertyChangedEngineEvent>(property, oldProperty),
        std::make_shared<TextMessagesMarkedAsReadEngineEvent>(3),
    };
    // Pins the count, so the indexed casts below reach the intended elements; inserting a class
    // means updating this number and any index after the insertion point.
    ASSERT_EQ(events.size(), 28);
    for (const std::shared_ptr<const EngineEvent> &event : events) {
        // An empty result means the class is not handled; the ASSERT message names the event type
        // and stops at the first such class.
        const std::shared_ptr<const EngineEvent> copy = engine_impl::copyEngineEvent(*event);
        ASSERT_TRUE(copy) << event->type().name().toStdString();
        // A different address shows a new object was made, not the original returned.
        EXPECT_NE(copy.get(), event.get());
        EXPECT_EQ(copy->type(), event->type());
        // Compared as std::string so gtest can print both sides on failure.
        EXPECT_EQ(copy->toString().toStdString(), event->toString().toStdString());
        // typeid of a dereferenced polymorphic object gives its dynamic type, which catches a copy
        // of another class that reports the same type().
        EXPECT_EQ(typeid(*copy), typeid(*event));
    }

    // The classes whose text form leaves out the payload.
    const auto updated = engine_impl::copyEngineEvent(*events[1]);
    EXPECT_EQ(static_cast<const UserUpdatedEngineEvent &>(*updated).user().userName(), "carol");
    EXPECT_EQ(static_cast<const UserUpdatedEngineEvent &>(*updated).oldUser().userName(), "caroline");
    const auto deleted = engine_impl::copyEngineEvent(*events[14]);
    EXPECT_EQ(static_cast<const TextMessageDeletedEngineEvent &>(*deleted).textMessage().text(), "hello");
    const auto attachmentUpdated = engine_impl::copyEngineEvent(*events[16]);
    EXPECT_EQ(static_cast<const AttachmentUpdatedEngineEvent &>(*attachmentUpdated).oldAttachment().fileName(),
              "b.txt");
    const auto attachmentDeleted = engine_impl::copyEngineEvent(*events[17]);
    // Room 30 differs from the attachment's room 7, so the check reads the value passed to this
    // event.
    EXPECT_EQ(static_cast<const AttachmentDeletedEngineEvent &>(*attachmentDeleted).textMessageId(), 40);
    EXPECT_EQ(static_cast<const AttachmentDeletedEngineEvent &>(*attachmentDeleted).roomId(), 30);
    const auto read = engine_impl::copyEngineEvent(*events[27]);
    EXPECT_EQ(static_cast<const TextMessagesMarkedAsReadEngineEvent &>(*read).readerUserId(), 3);
}

} // namespace
