// What a caller hears of the engine's refusals: the first reason of the
// operations it calls, in the engine's own words, and nothing of the
// operations that listeners start while its events are delivered.

#include "message_engine_fixture.h"

#include "engine/engine_refusal_watch.h"
#include "engine/room_engine.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"

#include <gtest/gtest.h>

#include <functional>

namespace message_engine_test {
namespace {

// Users 1 and 2 in room 10, user 1 alone in room 11. Room 10: message 100
// with discussion message 101. Room 11: message 110. Attachment 500 on 100.
class EngineRefusalWatchTest : public MessageEngineFixture
{
protected:
    // The scene sets up the refusals the cases need: 101 has parent 100 and so is not top level,
    // 110 lives in room 11, and user 2 is not in room 11; ids 199, 19 and 599 are never stored.
    void SetUp() override
    {
        MessageEngineFixture::SetUp();
        addUser(1);
        addUser(2);
        addRoom(10, RoomType::Public, {1, 2});
        addRoom(11, RoomType::Public, {1});
        addStoredMessage(message(100, 1, 10));
        addStoredMessage(message(101, 2, 10, 100));
        addStoredMessage(message(110, 1, 11));
        addAttachment(500, 100, 10);
    }

    // Always posts as user 1 with the text "c" and returns the new message's id; a parent of 0
    // posts a top-level message.
    qint64 comment(qint64 roomId, qint64 parentTextMessageId)
    {
        return messages()->createNewTextMessage(1, roomId, parentTextMessageId, TextMessageType::Regular,
                                                TextMarkupType::TextPlain, QStringLiteral("c"),
                                                TextMessageProperties());
    }
};

TEST_F(EngineRefusalWatchTest, HearsTheReasonOfARefusedWriteAndNothingOfAnAcceptedOne)
{
    // The name goes to SCOPED_TRACE, so a failed expectation names its case.
    struct Case
    {
        const char *name;
        std::function<void()> write;
        QString reason; // empty: accepted
    };
    // Reasons are compared word for word, so any rewording in the engine fails these cases.
    const QList<Case> cases{
        {"comment under a comment", [this] { comment(10, 101); },
         QStringLiteral("Top level TextMessage expected by textMessageId=101.")},
        {"comment under a missing message", [this] { comment(10, 199); },
         QStringLiteral("TextMessage not found by textMessageId=199.")},
        {"comment under a message of another room", [this] { comment(10, 110); },
         QStringLiteral("Parent TextMessage is in another room, parentTextMessageId=110.")},
        {"message in a missing room", [this] { comment(19, 0); }, QStringLiteral("Room not found by roomId=19.")},
        {"comment", [this] { comment(10, 100); }, QString()},
        {"update of a missing message", [this] { messages()->updateTextMessage(message(199, 1, 10)); },
         QStringLiteral("TextMessage not found by textMessageId=199.")},
        {"deletion of a missing message", [this] { messages()->deleteTextMessage(199); },
         QStringLiteral("TextMessage not found by textMessageId=199.")},
        {"attachment of a missing message",
         [this] { attachments()->createNewAttachment(199, QStringLiteral("a"), 1); },
         QStringLiteral("TextMessage not found by textMessageId=199.")},
        {"move of a missing attachment", [this] { attachments()->moveAttachmentToAnotherTextMessage(599, 110); },
         QStringLiteral("Attachment not found by attachmentId=599.")},
        {"existing membership",
         [this] { m_engine->userToRoomRelationEngine()->createUserToRoomRelation(UserToRoomRelation(2, 10, {})); },
         QStringLiteral("UserToRoomRelation already exists with userId=2 and roomId=10.")},
        {"missing membership",
         [this] { m_engine->userToRoomRelationEngine()->updateUserToRoomRelation(UserToRoomRelation(2, 11, {})); },
         QStringLiteral("UserToRoomRelation not found by userId=2 and roomId=11.")},
        {"private room with oneself", [this] { m_engine->roomEngine()->createPrivateRoom(1, 1); },
         QStringLiteral("A private room needs two different users, userId=1.")},
        {"deletion of a missing room", [this] { m_engine->roomEngine()->deleteRoom(19); },
         QStringLiteral("Room not found by roomId=19.")},
        {"read mark outside the reader's rooms",
         [this] { messages()->setTextMessagesReadTimestamps(2, {{110, 5}}); },
         QStringLiteral("Cannot set read timestamp because the reader is not related to the room of the text "
                        "message with textMessageId=110.")},
    };
    // The trail is cleared before the watch is built, and the watch before the write, so each case
    // sees only its own write's refusal and events.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearTrail();
        // Scoped to one case, so the log output of each write is captured and dropped with it.
        LogCapture log;
        const EngineRefusalWatch refusals;
        c.write();
        // Both are checked, so an accepted write must also leave the text empty.
        EXPECT_EQ(refusals.isRefused(), !c.reason.isEmpty());
        EXPECT_EQ(refusals.text(), c.reason);
        // A refused write announces nothing.
        if (refusals.isRefused()) {
            // The joined trail appears in the failure message, so it shows which events a refused
            // write let through.
            EXPECT_TRUE(m_trail.isEmpty()) << m_trail.join(u';').toStdString();
        }
    }
}

TEST_F(EngineRefusalWatchTest, KeepsTheFirstReasonAndNestedWatchesHearItToo)
{
    LogCapture log;
    const EngineRefusalWatch outer;
    {
        // Lives only around the first refusal, so it must hear that refusal while the outer watch
        // also hears it.
        const EngineRefusalWatch inner;
        comment(10, 101);
        EXPECT_EQ(inner.text(), QStringLiteral("Top level TextMessage expected by textMessageId=101."));
    }
    // A second refusal while the outer watch still lives; the outer watch must keep the first
    // reason, not this one.
    messages()->deleteTextMessage(199);
    EXPECT_EQ(outer.text(), QStringLiteral("Top level TextMessage expected by textMessageId=101."));

    // A watch hears only what is refused while it lives.
    const EngineRefusalWatch later;
    // This write is accepted, so a watch built after the earlier refusals must report nothing.
    comment(10, 100);
    EXPECT_FALSE(later.isRefused());
}

TEST_F(EngineRefusalWatchTest, ARefusalInsideAListenerIsTheListenersOwn)
{
    LogCapture log;
    QString heardByListener;
    // Runs on each event delivered for the caller's write, and each time makes a refused call
    // under its own watch.
    m_events->setOnEvent([&](const EngineEvent &) {
        const EngineRefusalWatch listenerRefusals;
        messages()->deleteTextMessage(199);
        heardByListener = listenerRefusals.text();
    });
    const EngineRefusalWatch refusals;
    // This comment is accepted; delivering its created event starts the listener's refused
    // deletion.
    const qint64 id = comment(10, 100);
    EXPECT_FALSE(stored(id).isNull());
    // The caller's watch must stay clear even though a refusal happened while its write was still
    // delivering events.
    EXPECT_FALSE(refusals.isRefused()) << refusals.text().toStdString();
    EXPECT_EQ(heardByListener, QStringLiteral("TextMessage not found by textMessageId=199."));
}

} // namespace
} // namespace message_engine_test
