/*
 * Tests the write side of the text message engine against the fixed scene that SetUp builds. It
 * covers creating, updating, batch create-or-update and deletion. Each test drives messages() and
 * then reads the result back through stored(), hasAttachment(), hasTasks() and eventAt<>().
 * m_trail holds one line per event in firing order, so a whole cascade can be compared as one
 * string list. Refusals are checked through the captured log and a scene left as it was.
 */
#include "message_engine_fixture.h"

#include "engine/impl/text_message_engine_impl.h"
#include "persistent_data_entities/attachment/attachment_set.h"
#include "storage/storage_interface/storage_exception.h"

#include <gtest/gtest.h>

namespace message_engine_test {
namespace {

// Users 1, 2 and 3 in room 10; user 1 also in room 11.
// Room 10: message 100 of user 1 with discussion messages 101 (user 2) and
// 102 (user 3), message 103 of user 1. Room 11: message 110 of user 1.
// Attachments 500 on 100, 501 on 101 (with an upload and a download task),
// 502 on 102.
class TextMessageWritesTest : public MessageEngineFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then rows are added in dependency order: users, then
        // rooms naming them, then top-level messages before the discussion messages that point at
        // them, then attachments on existing messages.
        MessageEngineFixture::SetUp();
        for (const qint64 userId : {1, 2, 3}) {
            addUser(userId);
        }
        addRoom(10, RoomType::Public, {1, 2, 3});
        addRoom(11, RoomType::Public, {1});
        addStoredMessage(message(100, 1, 10));
        addStoredMessage(message(101, 2, 10, 100));
        addStoredMessage(message(102, 3, 10, 100));
        addStoredMessage(message(103, 1, 10));
        addStoredMessage(message(110, 1, 11));
        addAttachment(500, 100, 10);
        // Only 501 gets tasks, so hasTasks(501) shows whether a cascade reached the tasks of an
        // attachment on a discussion message.
        addAttachmentWithTasks(501, 101, 10);
        addAttachment(502, 102, 10);
    }

    // The trail of deleting message 100 with its discussion.
    static QStringList deletionOf100()
    {
        // Discussion messages 101 and 102 go before their top-level 100, and each message's
        // attachment goes before the message itself.
        return {"attachment deleted 501 of 101", "message deleted 101", "attachment deleted 502 of 102",
                "message deleted 102",           "attachment deleted 500 of 100", "message deleted 100"};
    }

    // Checks that every message, attachment and task from SetUp still exists; it does not look at
    // contents or at id 200.
    void expectSceneUntouched()
    {
        for (const qint64 id : {100, 101, 102, 103, 110}) {
            EXPECT_FALSE(stored(id).isNull()) << id;
        }
        for (const qint64 id : {500, 501, 502}) {
            EXPECT_TRUE(hasAttachment(id)) << id;
        }
        EXPECT_TRUE(hasTasks(501));
    }
};

TEST_F(TextMessageWritesTest, CreateTextMessageStoresItAndAnnouncesItAsNew)
{
    // Message 200 is a discussion message under 103. Its lastEdited of 1500 must come back
    // unchanged, since stored(200) is compared with the whole object; createNewTextMessage, by
    // contrast, restamps it.
    TextMessage discussionMessage = message(200, 2, 10, 103, QStringLiteral("reply"));
    discussionMessage.properties().setLastEditedUtcMillis(1500);
    messages()->createTextMessage(discussionMessage);

    EXPECT_EQ(stored(200), discussionMessage);
    // The trail word "new" marks a single creation; batch imports show "imported" instead. The
    // ASSERT makes sure event 0 exists before eventAt reads it.
    ASSERT_EQ(m_trail, QStringList{"messages created 200 new"});
    EXPECT_EQ(eventAt<TextMessagesCreatedEngineEvent>(0).textMessages().at(0), discussionMessage);
}

TEST_F(TextMessageWritesTest, CreateTextMessageRefusesWhatBreaksARule)
{
    struct Case
    {
        const char *name;
        TextMessage textMessage;
        QString logged;
        // A missing author, room or parent is a caller's stale view or
        // mistake, not the server's fault: only a taken id is.
        QtMsgType level = QtWarningMsg;
    };
    // Each case breaks one rule. A negative parent is looked up and not found, while 0 means top
    // level (as the test at 230 shows).
    const QList<Case> cases{
        {"id taken", message(101, 1, 10), "\"TextMessage already exists with textMessageId=101.\"", QtCriticalMsg},
        {"author missing", message(200, 9, 10), "\"User not found by userId=9.\""},
        {"room missing", message(200, 1, 19), "\"Room not found by roomId=19.\""},
        {"parent missing", message(200, 1, 10, 199), "Parent TextMessage not found by parentTextMessageId= 199"},
        {"negative parent", message(200, 1, 10, -100), "Parent TextMessage not found by parentTextMessageId= -100"},
        {"own parent", message(200, 1, 10, 200), "TextMessage cannot be its own parent, textMessageId= 200"},
        {"parent in a discussion", message(200, 1, 10, 101),
         "\"Top level TextMessage expected by textMessageId=101.\""},
        {"parent in another room", message(200, 1, 10, 110),
         "Parent TextMessage is in another room, parentTextMessageId= 110"},
    };
    for (const Case &c : cases) {
        LogCapture log;
        messages()->createTextMessage(c.textMessage);
        // A refusal logs exactly two entries: the rule's own message at its level, then the debug
        // line from the create path.
        ASSERT_EQ(log.entries().size(), 2) << c.name;
        EXPECT_EQ(log.entries().at(0).type, c.level) << c.name;
        EXPECT_EQ(log.entries().at(0).message, c.logged) << c.name;
        EXPECT_EQ(log.entries().at(1).type, QtDebugMsg) << c.name;
        EXPECT_EQ(log.entries().at(1).message, "doCreateTextMessage failed") << c.name;
    }
    // The "id taken" case tried author 1 on 101, yet 101 still has author 2. No case stored 200
    // and none fired an event.
    EXPECT_TRUE(stored(200).isNull());
    EXPECT_EQ(stored(101), message(101, 2, 10, 100));
    EXPECT_TRUE(m_trail.isEmpty());
}

TEST_F(TextMessageWritesTest, CreateNewTextMessageStampsTheMessageOnce)
{
    // The priority must survive, but lastEdited 5 and the read timestamps of users 3 and 1 are all
    // replaced by the creation stamp.
    TextMessageProperties properties;
    properties.setPriority(TextMessagePriority::High);
    properties.setLastEditedUtcMillis(5);
    properties.textMessageReadTimestamps().insert(3, 77);
    properties.textMessageReadTimestamps().insert(1, 78);

    // before and after bracket the call, so the creation time is checked against real clock bounds
    // rather than an exact value.
    const qint64 before = now();
    const qint64 id = messages()->createNewTextMessage(2, 10, 100, TextMessageType::Issue,
                                                       TextMarkupType::TextMarkdown, QStringLiteral("hi"), properties);
    const qint64 after = now();

    const TextMessage created = stored(id);
    ASSERT_FALSE(created.isNull());
    EXPECT_EQ(created.userId(), 2);
    EXPECT_EQ(created.roomId(), 10);
    EXPECT_EQ(created.parentTextMessageId(), 100);
    EXPECT_EQ(created.textMessageType(), TextMessageType::Issue);
    EXPECT_EQ(created.textMarkupType(), TextMarkupType::TextMarkdown);
    EXPECT_EQ(created.text(), "hi");
    EXPECT_EQ(created.properties().priority(), TextMessagePriority::High);
    EXPECT_GE(created.createdUtcMillis(), before);
    EXPECT_LE(created.createdUtcMillis(), after);
    // One timestamp is used three times: created, last modified and last edited are all equal.
    EXPECT_EQ(created.lastModifiedUtcMillis(), created.createdUtcMillis());
    EXPECT_EQ(created.properties().lastEditedUtcMillis(), created.createdUtcMillis());
    // Only the author has read it, at the moment of writing.
    EXPECT_EQ(created.properties().textMessageReadTimestamps().map(),
              (QMap<qint64, qint64>{{2, created.createdUtcMillis()}}));
    EXPECT_EQ(m_trail, QStringList{QStringLiteral("messages created %1 new").arg(id)});
}

TEST_F(TextMessageWritesTest, RefusedNewTextMessageStillUsesUpItsId)
{
    LogCapture log;
    // Room 19 does not exist, so the creation is refused after an id was already taken from the
    // counter.
    const qint64 id = messages()->createNewTextMessage(1, 19, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
                                                       QStringLiteral("lost"), TextMessageProperties());
    EXPECT_TRUE(log.contains(QtWarningMsg, "\"Room not found by roomId=19.\""));
    EXPECT_TRUE(log.contains(QtDebugMsg, "doCreateTextMessage failed"));
    EXPECT_TRUE(stored(id).isNull());
    EXPECT_TRUE(m_trail.isEmpty());
    // The counter has moved past the refused id, so the next message cannot reuse it.
    EXPECT_EQ(messages()->nextTextMessageId(), id + 1);

    // The id survives the end of the pass.
    reopenEngine();
    // After reopening, the next id is id + 2. Neither the refused id nor the one the earlier
    // engine would have offered next comes back.
    EXPECT_EQ(m_engine->textMessageEngine()->nextTextMessageId(), id + 2);
}

TEST_F(TextMessageWritesTest, UpdateWithTheSameIdsWritesTheMessageAsPassed)
{
    // Id, author, room and parent stay as stored. Only text and timestamps change, and both
    // timestamps (9000 and 8000) must be written as passed, not stamped.
    TextMessage edited = message(101, 2, 10, 100, QStringLiteral("edited"));
    edited.setLastModifiedUtcMillis(9000);
    edited.properties().setLastEditedUtcMillis(8000);
    messages()->updateTextMessage(edited);

    EXPECT_EQ(stored(101), edited);
    ASSERT_EQ(m_trail, QStringList{"messages updated 101 (old 101)"});
    const auto &event = eventAt<TextMessagesUpdatedEngineEvent>(0);
    EXPECT_EQ(event.textMessages().at(0), edited);
    // The old message in the event is the record as stored before the update.
    EXPECT_EQ(event.oldTextMessages().at(0), message(101, 2, 10, 100));
}

TEST_F(TextMessageWritesTest, UpdateRefusals)
{
    struct Case
    {
        const char *name;
        TextMessage textMessage;
        QStringList logged;
    };
    // With unchanged keys, only a missing message is refused. Once keys or parent change, the
    // warning comes first and then the rule that failed.
    const QList<Case> cases{
        {"missing message", message(199, 1, 10), {"\"TextMessage not found by textMessageId=199.\""}},
        // Ids changed: the new record is checked before anything is deleted.
        {"moved to a missing room",
         message(100, 1, 19),
         {"TextMessage database keys or parent changed", "\"Room not found by roomId=19.\""}},
        {"given to a missing author",
         message(100, 9, 10),
         {"TextMessage database keys or parent changed", "\"User not found by userId=9.\""}},
        {"put under itself",
         message(100, 1, 10, 100),
         {"TextMessage database keys or parent changed", "TextMessage cannot be its own parent, textMessageId= 100"}},
        {"put under its own discussion message",
         message(100, 1, 10, 101),
         {"TextMessage database keys or parent changed", "\"Top level TextMessage expected by textMessageId=101.\""}},
        {"put under a message of another room",
         message(100, 1, 10, 110),
         {"TextMessage database keys or parent changed",
          "Parent TextMessage is in another room, parentTextMessageId= 110"}},
    };
    for (const Case &c : cases) {
        LogCapture log;
        messages()->updateTextMessage(c.textMessage);
        // The whole log list is compared, so the update path must not add the create path's
        // "doCreateTextMessage failed" line.
        EXPECT_EQ(log.messages(), c.logged) << c.name;
        // Called after every case: a refused key change must delete nothing, neither 100's
        // discussion nor any attachment.
        expectSceneUntouched();
    }
    EXPECT_EQ(stored(100), message(100, 1, 10));
    EXPECT_TRUE(m_trail.isEmpty());
}

TEST_F(TextMessageWritesTest, UpdateThatMovesAMessageUnderAParentReplacesIt)
{
    LogCapture log;
    // Moving 100 under 103 changes its parent, so the old 100 is deleted with its discussion and
    // all three attachments before the new record is written.
    const TextMessage moved = message(100, 1, 10, 103, QStringLiteral("now a reply"));
    messages()->updateTextMessage(moved);

    EXPECT_TRUE(log.contains(QtWarningMsg, "TextMessage database keys or parent changed"));
    EXPECT_EQ(stored(100), moved);
    for (const qint64 id : {101, 102}) {
        EXPECT_TRUE(stored(id).isNull()) << id;
    }
    for (const qint64 id : {500, 501, 502}) {
        EXPECT_FALSE(hasAttachment(id)) << id;
    }
    EXPECT_FALSE(hasTasks(501));
    // The deletion's events, then the update's; no created event.
    EXPECT_EQ(m_trail, deletionOf100() + QStringList{"messages updated 100 (old 100)"});
    // Index 6 is the entry after the six deletion events of deletionOf100().
    const auto &event = eventAt<TextMessagesUpdatedEngineEvent>(6);
    EXPECT_EQ(event.textMessages().at(0), moved);
    EXPECT_EQ(event.oldTextMessages().at(0), message(100, 1, 10));
}

TEST_F(TextMessageWritesTest, UpdateThatTakesADiscussionMessageToTheTopLevel)
{
    // Parent 0 makes 102 top level. Only 102 and its attachment are deleted first; 101 stays in
    // 100's discussion, as the last check shows.
    messages()->updateTextMessage(message(102, 3, 10, 0));
    EXPECT_EQ(stored(102).parentTextMessageId(), 0);
    EXPECT_FALSE(hasAttachment(502));
    EXPECT_EQ(m_trail, (QStringList{"attachment deleted 502 of 102", "message deleted 102",
                                    "messages updated 102 (old 102)"}));
    EXPECT_EQ(messages()->discussionTextMessageIds(100), FlatSet<qint64>({101}));
}

TEST_F(TextMessageWritesTest, CreateOrUpdateTextMessagesBatchesItsEvents)
{
    // 200 is new, 103 keeps its keys, and 102 changes author from 3 to 1, which makes it a key
    // change.
    const QList<TextMessage> batch{
        message(200, 1, 10),
        message(103, 1, 10, 0, QStringLiteral("new text")),
        message(102, 1, 10, 100, QStringLiteral("another author")),
    };
    LogCapture log;
    messages()->createOrUpdateTextMessages(batch);

    // Unlike updateTextMessage, the batch path logs no key-change warning.
    EXPECT_FALSE(log.contains(QStringLiteral("TextMessage database keys or parent changed")));
    EXPECT_EQ(stored(200), batch.at(0));
    EXPECT_EQ(stored(103), batch.at(1));
    EXPECT_EQ(stored(102), batch.at(2));
    EXPECT_FALSE(hasAttachment(502));
    // A key-changed entry is deleted first and then reported inside the single created event, next
    // to the new 200 (listed 102 then 200, not in batch order). Only the unchanged-key 103 is
    // reported as updated.
    EXPECT_EQ(m_trail, (QStringList{"attachment deleted 502 of 102", "message deleted 102",
                                    "messages created 102,200 imported", "messages updated 103 (old 103)"}));
    const auto &updated = eventAt<TextMessagesUpdatedEngineEvent>(3);
    EXPECT_EQ(updated.oldTextMessages().at(0), message(103, 1, 10));
}

TEST_F(TextMessageWritesTest, CreateOrUpdateTextMessagesWithNothingToDo)
{
    messages()->createOrUpdateTextMessages({});
    EXPECT_TRUE(m_trail.isEmpty());

    LogCapture log;
    // Bad author, 101 moved to the missing room 19, and a missing parent. Each is logged as a
    // warning, none fires an event, and the create path's debug line never appears.
    messages()->createOrUpdateTextMessages({message(200, 9, 10), message(101, 2, 19, 100), message(199, 1, 10, 198)});
    EXPECT_TRUE(m_trail.isEmpty());
    EXPECT_TRUE(log.contains(QtWarningMsg, "\"User not found by userId=9.\""));
    EXPECT_TRUE(log.contains(QtWarningMsg, "\"Room not found by roomId=19.\""));
    EXPECT_TRUE(log.contains(QtWarningMsg, "Parent TextMessage not found by parentTextMessageId= 198"));
    EXPECT_FALSE(log.contains(QStringLiteral("doCreateTextMessage failed")));
    expectSceneUntouched();
}

TEST_F(TextMessageWritesTest, CreateOrUpdateTextMessagesTakesALaterEntryAsAnUpdate)
{
    const TextMessage first = message(200, 1, 10, 0, QStringLiteral("first"));
    const TextMessage second = message(200, 1, 10, 0, QStringLiteral("second"));
    // Both entries carry id 200. The second finds the first already stored, so the batch yields
    // one created event and one updated event.
    messages()->createOrUpdateTextMessages({first, second});
    EXPECT_EQ(stored(200), second);
    EXPECT_EQ(m_trail, (QStringList{"messages created 200 imported", "messages updated 200 (old 200)"}));
    EXPECT_EQ(eventAt<TextMessagesCreatedEngineEvent>(0).textMessages().at(0), first);
    // The update's old record is the first entry, so entries are applied one after another in
    // batch order.
    EXPECT_EQ(eventAt<TextMessagesUpdatedEngineEvent>(1).oldTextMessages().at(0), first);
}

TEST_F(TextMessageWritesTest, DeleteTextMessageCascadesIntoItsDiscussion)
{
    messages()->deleteTextMessage(100);
    EXPECT_EQ(m_trail, deletionOf100());
    for (const qint64 id : {100, 101, 102}) {
        EXPECT_TRUE(stored(id).isNull()) << id;
    }
    EXPECT_FALSE(stored(103).isNull());
    EXPECT_FALSE(hasTasks(501));
    // Event 5 is the last of deletionOf100(), the one for 100 itself; it carries the full deleted
    // record.
    EXPECT_EQ(eventAt<TextMessageDeletedEngineEvent>(5).textMessage(), message(100, 1, 10));

    // A discussion message goes alone.
    clearTrail();
    // 104 is a discussion message under 103. Deleting it leaves its parent in place.
    addStoredMessage(message(104, 2, 10, 103));
    messages()->deleteTextMessage(104);
    EXPECT_EQ(m_trail, QStringList{"message deleted 104"});
    EXPECT_FALSE(stored(103).isNull());

    clearTrail();
    LogCapture log;
    // 100 is already gone, so this logs the not-found message and fires nothing.
    messages()->deleteTextMessage(100);
    EXPECT_EQ(log.messages(), QStringList{"\"TextMessage not found by textMessageId=100.\""});
    EXPECT_TRUE(m_trail.isEmpty());
}

TEST_F(TextMessageWritesTest, BulkDeletions)
{
    // Each discussion message that follows its top-level message finds
    // itself gone already.
    LogCapture log;
    // The room holds 100 to 103. Deleting 100 removes 101 and 102 with it, so their own turns log
    // "not found", which gives the count of 2.
    messages()->deleteTextMessagesByRoomId(10);
    EXPECT_EQ(m_trail, deletionOf100() + QStringList{"message deleted 103"});
    EXPECT_EQ(log.count(QStringLiteral("TextMessage not found by textMessageId=")), 2);
    EXPECT_TRUE(messages()->textMessageIdToLastModifiedMap(10).isEmpty());
    EXPECT_FALSE(stored(110).isNull());

    clearTrail();
    addStoredMessage(message(120, 1, 11));
    addStoredMessage(message(121, 1, 11));
    // The range covers 120 but not 110 or 121. After this only 110 and 121 remain, which the next
    // deletion takes.
    messages()->deleteTextMessagesByRoomIdAndTextMessageIdRange(11, EntityIdRange(111, 120));
    EXPECT_EQ(m_trail, QStringList{"message deleted 120"});

    clearTrail();
    messages()->deleteTextMessagesByUserId(1);
    EXPECT_EQ(m_trail, (QStringList{"message deleted 110", "message deleted 121"}));
    EXPECT_EQ(messages()->textMessageCount(), 0);
}

TEST_F(TextMessageWritesTest, BulkDeletionByUserTakesDiscussionsOfTheUsersMessages)
{
    // User 2 owns only the discussion message 101, so only it and its attachment go.
    messages()->deleteTextMessagesByUserId(2);
    EXPECT_EQ(m_trail, (QStringList{"attachment deleted 501 of 101", "message deleted 101"}));
    clearTrail();
    messages()->deleteTextMessagesByUserId(1);
    // User 3's 102 goes too, because it sits in the discussion of user 1's message 100. The order
    // is 100's cascade, then 103, then 110.
    EXPECT_EQ(m_trail, (QStringList{"attachment deleted 502 of 102", "message deleted 102",
                                    "attachment deleted 500 of 100", "message deleted 100", "message deleted 103",
                                    "message deleted 110"}));
}

TEST_F(TextMessageWritesTest, DeletionGoesNoDeeperThanOneLevelWhateverTheStoredRows)
{
    // Rows the engine never writes: 130 under itself, 131 under the
    // discussion message 101, 132 under the missing 139.
    addStoredMessage(message(130, 1, 10, 130));
    addStoredMessage(message(131, 1, 10, 101));
    addStoredMessage(message(132, 1, 10, 139));

    messages()->deleteTextMessage(130);
    EXPECT_EQ(m_trail, QStringList{"message deleted 130"});

    clearTrail();
    messages()->deleteTextMessage(100);
    EXPECT_EQ(m_trail, deletionOf100());
    // 131 sits under the discussion message 101. The cascade from 100 reaches only 100's direct
    // children, so 131 stays.
    EXPECT_FALSE(stored(131).isNull());

    clearTrail();
    messages()->deleteTextMessage(132);
    EXPECT_EQ(m_trail, QStringList{"message deleted 132"});
}

TEST_F(TextMessageWritesTest, StorageFailureInACascadeUndoesTheWholeDeletion)
{
    // The fixture waits for the engine's pass to end before arming the failure.
    waitUntilPassEnds();
    // Deleting row 100 comes last in the cascade, after 101, 102 and all three attachments.
    // Failing there shows that the earlier deletions are undone too, since expectSceneUntouched
    // still finds them all.
    failOn("DELETE", "TEXT_MESSAGE", "OLD.TEXT_MESSAGE_ID = 100");
    // The storage error reaches the caller as a StorageException, and no events are fired for the
    // partial work.
    EXPECT_THROW(messages()->deleteTextMessage(100), StorageException);
    expectSceneUntouched();
    EXPECT_TRUE(m_trail.isEmpty());
}

} // namespace
} // namespace message_engine_test
