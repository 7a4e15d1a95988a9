// Which engine events make a window of a room's messages be read again after
// its answer was fitted.

#include "engine/events/room_updated_engine_event.h"
#include "engine/events/text_message_deleted_engine_event.h"
#include "engine/events/text_messages_created_engine_event.h"
#include "engine/events/text_messages_marked_as_read_engine_event.h"
#include "engine/events/text_messages_updated_engine_event.h"
#include "network_message_processor/impl/handlers/text_message/room_window_change.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_set.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace room_window_change_test {

using network_message_processor_impl::RoomWindowChange;

// Builds a regular plain-text message in the given room. Only the room id and message id vary;
// every other constructor argument is the same for each message built here.
TextMessage messageIn(qint64 roomId, qint64 textMessageId)
{
    return TextMessage(textMessageId, 1, roomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
                       QStringLiteral("t"), TextMessageProperties(), 1, 1);
}

TEST(RoomWindowChange, OnlyEventsThatMayTouchTheRoomsMessagesCount)
{
    constexpr qint64 kRoom = 7;
    constexpr qint64 kOtherRoom = 8;
    // Each case pairs an event with whether mayChange must report that it could alter the window
    // of kRoom's messages.
    struct Case
    {
        const char *name;
        std::shared_ptr<EngineEvent> event;
        bool mayChange;
    };
    // An update counts when kRoom appears on either side of it, as in the move case where only the
    // second set is in kRoom. A read-mark event names no room, so it must count as possibly
    // changing any window. A room update for kRoom itself is expected not to count.
    const std::vector<Case> cases{
        {"a post in the room",
         std::make_shared<TextMessagesCreatedEngineEvent>(TextMessageSet({messageIn(kRoom, 1)}), true), true},
        {"a post in another room",
         std::make_shared<TextMessagesCreatedEngineEvent>(TextMessageSet({messageIn(kOtherRoom, 1)}), true), false},
        {"posts in both",
         std::make_shared<TextMessagesCreatedEngineEvent>(
             TextMessageSet({messageIn(kOtherRoom, 1), messageIn(kRoom, 2)}), true),
         true},
        {"an edit in another room",
         std::make_shared<TextMessagesUpdatedEngineEvent>(TextMessageSet({messageIn(kOtherRoom, 1)}),
                                                          TextMessageSet({messageIn(kOtherRoom, 1)})),
         false},
        {"a message moved out of the room",
         std::make_shared<TextMessagesUpdatedEngineEvent>(TextMessageSet({messageIn(kOtherRoom, 1)}),
                                                          TextMessageSet({messageIn(kRoom, 1)})),
         true},
        {"a deletion in the room", std::make_shared<TextMessageDeletedEngineEvent>(messageIn(kRoom, 1)), true},
        {"a deletion in another room", std::make_shared<TextMessageDeletedEngineEvent>(messageIn(kOtherRoom, 1)),
         false},
        {"read marks, rooms not told", std::make_shared<TextMessagesMarkedAsReadEngineEvent>(1), true},
        {"the room renamed", std::make_shared<RoomUpdatedEngineEvent>(kRoom), false},
    };
    for (const Case &c : cases) {
        // Labels any failed expectation with the case's name, since all cases share one EXPECT_EQ.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoomWindowChange::mayChange(*c.event, kRoom), c.mayChange);
    }
}

} // namespace room_window_change_test
