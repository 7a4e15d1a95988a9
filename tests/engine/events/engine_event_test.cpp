/*
 * Checks every concrete engine event class against a table of its type number, type name and text
 * form, and checks that the accessors return what the constructor was given. Further tests check
 * reading an event through the base reference and casting it by its type. EngineEventType is
 * tested on its own as well: naming the numbers that have no event class, keeping all names in the
 * valid range distinct, and logging a critical message for a number outside that range, whose name
 * is then the number itself. Each table row holds factories, so every test builds its own event.
 */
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

#include "log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Payload records with some content, so that their texts are not all alike.
User someUser(qint64 userId)
{
    // The timestamps differ from those of the other payload helpers, so texts built from different
    // records do not look alike.
    return User(userId, QStringLiteral("user%1").arg(userId), QString(), UserStatus::Active, false, UserProperties(),
                100, 200);
}

TextMessage someTextMessage(qint64 textMessageId)
{
    // The message text and the timestamps are fixed, so building the same id twice gives the same
    // text form, which the computed expectations depend on.
    return TextMessage(textMessageId, 1, 2, 0, TextMessageType::Regular, TextMarkupType::TextPlain, QStringLiteral("hi"),
                       TextMessageProperties(), 300, 400);
}

Attachment someAttachment(qint64 attachmentId)
{
    return Attachment(attachmentId, 11, 12, AttachmentState::Initial, QStringLiteral("a.txt"), 5, QByteArray(),
                      AttachmentProperties(), 500, 600);
}

// Builds the item with an empty payload and then fills it through
// setDataAsTextMessagesReadTimestamps, so its text form has real content.
LocalDataItem someReadTimestampsItem()
{
    LocalDataItem item(9, LocalDataItemDataType::Undefined, QByteArray());
    item.setDataAsTextMessagesReadTimestamps({{5, 10}, {7, 10}});
    return item;
}

// One row of the parameterized table. className serves as the expected type name and also as the
// generated test's name.
struct EventCase
{
    const char *className;
    // The value that type().toInt() must return for this class.
    int typeNumber;
    std::function<std::unique_ptr<EngineEvent>()> make;
    // Empty: the base form, the class name followed by "[]".
    std::function<QString()> expectedText;
};

// The fixture adds nothing and only carries the EventCase parameter.
class EngineEventTest : public testing::TestWithParam<EventCase>
{
};

TEST_P(EngineEventTest, TypeNumberAndNameMatchTheClass)
{
    // make() builds a new event on each call, so no instance is shared between tests.
    const std::unique_ptr<EngineEvent> event = GetParam().make();
    EXPECT_EQ(event->type().toInt(), GetParam().typeNumber);
    EXPECT_EQ(event->type().name().toStdString(), GetParam().className);
}

TEST_P(EngineEventTest, PrintsItsTextForm)
{
    const std::unique_ptr<EngineEvent> event = GetParam().make();
    // A row without expectedText expects the bare form; for example, the UserCreatedEngineEvent
    // row expects "UserCreatedEngineEvent[]".
    const QString expected = GetParam().expectedText ? GetParam().expectedText()
                                                     : QString::fromLatin1(GetParam().className) + "[]";
    EXPECT_EQ(event->toString().toStdString(), expected.toStdString());
}

// The lambda captures the arguments by value, so the stored factory holds its own copies and can
// build a new T from them each time.
template<typename T, typename... Args>
std::function<std::unique_ptr<EngineEvent>()> make(Args... args)
{
    return [=] { return std::make_unique<T>(args...); };
}

// Wraps a fixed string so that it has the same shape as the computed expectations.
std::function<QString()> text(const QString &value)
{
    return [=] { return value; };
}

// An empty set shared by rows that need no ids; it prints as {} and as a size of 0.
const FlatSet<qint64> kNoIds;

// Type numbers 3 and 26 have no row because no event class exists for them; they are named in a
// separate test. The rows show the print rules: sets of users to notify print in ascending order
// (for example {9,1,5} prints as {1,5,9}), deleted attachment ids print only as their count, and
// the server property row prints its id bytes in hex.
INSTANTIATE_TEST_SUITE_P(
    AllClasses, EngineEventTest,
    testing::Values(
        EventCase{"UserCreatedEngineEvent", 0, make<UserCreatedEngineEvent>(qint64(5)), {}},
        EventCase{"UserUpdatedEngineEvent", 1, make<UserUpdatedEngineEvent>(someUser(5), someUser(6)), {}},
        EventCase{"UserDeletedEngineEvent", 2,
                  make<UserDeletedEngineEvent>(qint64(5), FlatSet<qint64>{40, 30}, FlatSet<qint64>{9, 1, 5}),
                  text("UserDeletedEngineEvent[m_userId=5, m_deletedAttachmentIds.size()=2, m_usersToNotify={1,5,9}]")},
        EventCase{"UserPictureChangedEngineEvent", 4, make<UserPictureChangedEngineEvent>(qint64(-3)),
                  text("UserPictureChangedEngineEvent[m_userId=-3]")},
        EventCase{"UserPictureDeletedEngineEvent", 5, make<UserPictureDeletedEngineEvent>(qint64(8)),
                  text("UserPictureDeletedEngineEvent[m_userId=8]")},
        EventCase{"RoomCreatedEngineEvent", 6, make<RoomCreatedEngineEvent>(qint64(12)),
                  text("RoomCreatedEngineEvent[m_roomId=12]")},
        EventCase{"RoomUpdatedEngineEvent", 7, make<RoomUpdatedEngineEvent>(qint64(13)),
                  text("RoomUpdatedEngineEvent[m_roomId=13]")},
        EventCase{"RoomDeletedEngineEvent", 8, make<RoomDeletedEngineEvent>(qint64(14), kNoIds, kNoIds),
                  text("RoomDeletedEngineEvent[m_roomId=14, m_deletedAttachmentIds.size()=0, m_usersToNotify={}]")},
        EventCase{"ChatHistoryClearedEngineEvent", 9,
                  make<ChatHistoryClearedEngineEvent>(qint64(15), FlatSet<qint64>{1, 2, 3}, FlatSet<qint64>{4}),
                  text("ChatHistoryClearedEngineEvent[m_roomId=15, m_deletedAttachmentIds.size()=3, "
                       "m_usersToNotify={4}]")},
        EventCase{"UserToRoomRelationCreatedEngineEvent", 10,
                  make<UserToRoomRelationCreatedEngineEvent>(qint64(1), qint64(2)),
                  text("UserToRoomRelationCreatedEngineEvent[m_userId=1, m_roomId=2]")},
        EventCase{"UserToRoomRelationUpdatedEngineEvent", 11,
                  make<UserToRoomRelationUpdatedEngineEvent>(qint64(3), qint64(4)),
                  text("UserToRoomRelationUpdatedEngineEvent[m_userId=3, m_roomId=4]")},
        EventCase{"UserToRoomRelationDeletedEngineEvent", 12,
                  make<UserToRoomRelationDeletedEngineEvent>(qint64(5), qint64(6), FlatSet<qint64>{7, 5}),
                  text("UserToRoomRelationDeletedEngineEvent[m_userId=5, m_roomId=6, m_usersToNotify={5,7}]")},
        EventCase{"TextMessagesCreatedEngineEvent", 13,
                  make<TextMessagesCreatedEngineEvent>(TextMessageSet(someTextMessage(3)), true),
                  [] {
                      // The expectation is built from the payload's own toString, so this row
                      // checks the wrapper's field names and order, not the text format of
                      // TextMessageSet.
                      return "TextMessagesCreatedEngineEvent[m_textMessages="
                             + TextMessageSet(someTextMessage(3)).toString() + ", m_isNewlyCreated=true]";
                  }},
        EventCase{"TextMessagesUpdatedEngineEvent", 14,
                  make<TextMessagesUpdatedEngineEvent>(TextMessageSet(someTextMessage(3)), TextMessageSet()),
                  [] {
                      // The old set is a default-constructed empty set, and its own text form is
                      // inserted as is.
                      return "TextMessagesUpdatedEngineEvent[m_textMessages="
                             + TextMessageSet(someTextMessage(3)).toString()
                             + ", m_oldTextMessages=" + TextMessageSet().toString() + "]";
                  }},
        EventCase{"TextMessageDeletedEngineEvent", 15, make<TextMessageDeletedEngineEvent>(someTextMessage(3)), {}},
        EventCase{"AttachmentCreatedEngineEvent", 16, make<AttachmentCreatedEngineEvent>(someAttachment(1)), {}},
        EventCase{"AttachmentUpdatedEngineEvent", 17,
                  make<AttachmentUpdatedEngineEvent>(someAttachment(1), someAttachment(2)), {}},
        EventCase{"AttachmentDeletedEngineEvent", 18, make<AttachmentDeletedEngineEvent>(qint64(1), qint64(2), qint64(3)), {}},
        EventCase{"AttachmentUploadTaskCreatedEngineEvent", 19,
                  make<AttachmentUploadTaskCreatedEngineEvent>(
                      AttachmentUploadTask(1, QStringLiteral("/tmp/up"), AttachmentUploadTaskState::Paused),
                      someAttachment(1)),
                  [] {
                      // The task and the attachment each print through their own toString, joined
                      // in constructor order.
                      return "AttachmentUploadTaskCreatedEngineEvent[m_attachmentUploadTask="
                             + AttachmentUploadTask(1, QStringLiteral("/tmp/up"), AttachmentUploadTaskState::Paused)
                                   .toString()
                             + ", m_attachment=" + someAttachment(1).toString() + "]";
                  }},
        EventCase{"AttachmentUploadTaskUpdatedEngineEvent", 20,
                  make<AttachmentUploadTaskUpdatedEngineEvent>(
                      AttachmentUploadTask(1, QStringLiteral("/tmp/up"), AttachmentUploadTaskState::Paused),
                      AttachmentUploadTask()),
                  [] {
                      // The old task is default-constructed, so this row also covers printing a
                      // default task inside an event.
                      return "AttachmentUploadTaskUpdatedEngineEvent[m_attachmentUploadTask="
                             + AttachmentUploadTask(1, QStringLiteral("/tmp/up"), AttachmentUploadTaskState::Paused)
                                   .toString()
                             + ", m_oldAttachmentUploadTask=" + AttachmentUploadTask().toString() + "]";
                  }},
        EventCase{"AttachmentUploadTaskDeletedEngineEvent", 21,
                  make<AttachmentUploadTaskDeletedEngineEvent>(AttachmentUploadTask()),
                  [] {
                      // The deleted-task event has only one field, which is printed under the name
                      // m_deletedAttachmentUploadTask.
                      return "AttachmentUploadTaskDeletedEngineEvent[m_deletedAttachmentUploadTask="
                             + AttachmentUploadTask().toString() + "]";
                  }},
        EventCase{"AttachmentDownloadTaskCreatedEngineEvent", 22,
                  make<AttachmentDownloadTaskCreatedEngineEvent>(
                      AttachmentDownloadTask(2, QStringLiteral("/tmp/down"), AttachmentDownloadTaskState::Active),
                      someAttachment(2)),
                  [] {
                      // Mirrors the upload-task row, using a download task with a different id and
                      // state so the two are not alike.
                      return "AttachmentDownloadTaskCreatedEngineEvent[m_attachmentDownloadTask="
                             + AttachmentDownloadTask(2, QStringLiteral("/tmp/down"),
                                                      AttachmentDownloadTaskState::Active)
                                   .toString()
                             + ", m_attachment=" + someAttachment(2).toString() + "]";
                  }},
        EventCase{"AttachmentDownloadTaskUpdatedEngineEvent", 23,
                  make<AttachmentDownloadTaskUpdatedEngineEvent>(AttachmentDownloadTask(), AttachmentDownloadTask()),
                  [] {
                      // Both the new and the old task are default-constructed; the row checks only
                      // the field names and their order.
                      return "AttachmentDownloadTaskUpdatedEngineEvent[m_attachmentDownloadTask="
                             + AttachmentDownloadTask().toString()
                             + ", m_oldAttachmentDownloadTask=" + AttachmentDownloadTask().toString() + "]";
                  }},
        EventCase{"AttachmentDownloadTaskDeletedEngineEvent", 24,
                  make<AttachmentDownloadTaskDeletedEngineEvent>(AttachmentDownloadTask()),
                  [] {
                      // Like the upload-task deletion, this event prints only the deleted task.
                      return "AttachmentDownloadTaskDeletedEngineEvent[m_deletedAttachmentDownloadTask="
                             + AttachmentDownloadTask().toString() + "]";
                  }},
        EventCase{"LocalDataItemCreatedEngineEvent", 25, make<LocalDataItemCreatedEngineEvent>(someReadTimestampsItem()),
                  [] {
                      // Item 9 is built again for the expectation, which relies on
                      // someReadTimestampsItem giving the same text each time.
                      return "LocalDataItemCreatedEngineEvent[m_localDataItem=" + someReadTimestampsItem().toString()
                             + "]";
                  }},
        EventCase{"LocalDataItemDeletedEngineEvent", 27, make<LocalDataItemDeletedEngineEvent>(someReadTimestampsItem()),
                  [] {
                      // Type 26 lies between this row and the created row and has no class, so
                      // deletion is number 27.
                      return "LocalDataItemDeletedEngineEvent[m_localDataItem=" + someReadTimestampsItem().toString()
                             + "]";
                  }},
        EventCase{"ServerPropertyChangedEngineEvent", 28,
                  make<ServerPropertyChangedEngineEvent>(ServerProperty::fromKestroServerId(QByteArray("\x01\xab", 2)),
                                                         ServerProperty()),
                  text("ServerPropertyChangedEngineEvent[m_serverProperty=ServerProperty[m_type=KestroServerId, "
                       "QString(toKestroServerId().toHex())=01ab], m_oldServerProperty=ServerProperty[Null]]")},
        EventCase{"TextMessagesMarkedAsReadEngineEvent", 29, make<TextMessagesMarkedAsReadEngineEvent>(qint64(4)),
                  {}}),
    [](const testing::TestParamInfo<EventCase> &info) { return std::string(info.param.className); });

// Each accessor is checked against the constructor argument it should return.
TEST(EngineEventPayloadTest, AccessorsReturnWhatTheConstructorCopied)
{
    FlatSet<qint64> attachmentIds{3, 1};
    const UserDeletedEngineEvent deleted(5, attachmentIds, FlatSet<qint64>{9});
    // Changing the caller's set after construction must not reach the event; the event still
    // reports {1,3}.
    attachmentIds.insert(2);
    EXPECT_EQ(deleted.userId(), 5);
    // The ids were given as {3,1} and come back sorted as {1,3} through FlatSet::values.
    EXPECT_EQ(deleted.deletedAttachmentIds().values(), (QList<qint64>{1, 3}));
    EXPECT_EQ(deleted.usersToNotify().values(), (QList<qint64>{9}));

    const TextMessagesCreatedEngineEvent created(TextMessageSet(someTextMessage(3)), false);
    ASSERT_EQ(created.textMessages().size(), 1);
    EXPECT_EQ(created.textMessages().at(0).textMessageId(), 3);
    EXPECT_FALSE(created.isNewlyCreated());

    const AttachmentDeletedEngineEvent attachmentDeleted(7, 8, 9);
    EXPECT_EQ(attachmentDeleted.attachmentId(), 7);
    EXPECT_EQ(attachmentDeleted.textMessageId(), 8);
    EXPECT_EQ(attachmentDeleted.roomId(), 9);

    // The property is compared with operator== rather than field by field.
    const ServerProperty property = ServerProperty::fromKestroServerId(QByteArray("id"));
    const ServerPropertyChangedEngineEvent changed(property, ServerProperty());
    EXPECT_TRUE(changed.serverProperty() == property);
    // A default-constructed ServerProperty counts as null.
    EXPECT_TRUE(changed.oldServerProperty().isNull());
}

TEST(EngineEventPayloadTest, ReadThroughTheBaseAndCastByType)
{
    // Three of the accessors read through a base reference and a static cast.
    const UserToRoomRelationDeletedEngineEvent concrete(5, 6, FlatSet<qint64>{5, 7});
    const EngineEvent &event = concrete;
    // The type is checked before the cast, so the static_cast below is only reached when the
    // dynamic type matches.
    ASSERT_EQ(event.type(), EngineEventType::UserToRoomRelationDeletedEngineEvent);
    const auto &deleted = static_cast<const UserToRoomRelationDeletedEngineEvent &>(event);
    EXPECT_EQ(deleted.roomId(), 6);
    // toString is reached through the base reference and must give the same text as on the
    // concrete object.
    EXPECT_EQ(event.toString(), concrete.toString());
}

TEST(EngineEventTypeTest, NamesTheTypesWithoutAClassToo)
{
    // EngineEventType can be built from the enumerator or from a raw qint32, and both forms give
    // the same name.
    EXPECT_EQ(EngineEventType(EngineEventType::UserPictureCreatedEngineEvent).name(),
              QStringLiteral("UserPictureCreatedEngineEvent"));
    EXPECT_EQ(EngineEventType(qint32(3)).name(), QStringLiteral("UserPictureCreatedEngineEvent"));
    // Number 26 has a name even though no event class exists for it.
    EXPECT_EQ(EngineEventType(qint32(26)).name(), QStringLiteral("LocalDataItemUpdatedEngineEvent"));
}

TEST(EngineEventTypeTest, EveryNumberHasADistinctNameEndingInEngineEvent)
{
    // Collects the Qt messages logged while it is in scope.
    LogCapture log;
    QStringList names;
    // 0 through 29 is the full valid range; each name is compared with all the names before it.
    for (qint32 number = 0; number <= 29; ++number) {
        const QString name = EngineEventType(number).name();
        EXPECT_TRUE(name.endsWith(QStringLiteral("EngineEvent"))) << number;
        EXPECT_FALSE(names.contains(name)) << number;
        names.append(name);
    }
    // Valid numbers must not log anything.
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST(EngineEventTypeTest, NumberOutsideTheRangeLogsAndGivesTheNumber)
{
    struct Case
    {
        qint32 number;
        const char *text;
    };
    // Covers one number just past the top of the range, one negative number and one far outside
    // the range.
    for (const Case &c : {Case{30, "30"}, Case{-1, "-1"}, Case{1000, "1000"}}) {
        LogCapture log;
        EXPECT_EQ(EngineEventType(c.number).name().toStdString(), c.text);
        // Each invalid number produces exactly one message, at critical level.
        ASSERT_EQ(log.entries().size(), 1);
        EXPECT_EQ(log.entries().at(0).type, QtCriticalMsg);
        // The message is "Unexpected m_value: " followed by the number, for example "Unexpected
        // m_value: 30".
        EXPECT_EQ(log.entries().at(0).message.toStdString(), std::string("Unexpected m_value: ") + c.text);
    }
}

} // namespace
