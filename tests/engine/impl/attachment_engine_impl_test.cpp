/*
 * Tests the attachment engine on top of the message-engine fixture. Each test starts from the
 * rooms, messages and attachments that SetUp adds, calls an AttachmentEngine operation, and then
 * checks the stored record, the task rows, the trail of relayed events and the logged messages.
 * Refused input must log exactly one message, emit no event and leave storage as it was. An update
 * that changes the text message becomes a delete followed by a create and drops the tasks, while
 * moveAttachmentToAnotherTextMessage keeps them and emits a single update.
 */
#include "message_engine_fixture.h"

#include "engine/impl/attachment_engine_impl.h"
#include "persistent_data_entities/attachment/attachment_set.h"
#include "persistent_data_entities/entity_ids/entity_page_list.h"

#include <gtest/gtest.h>

namespace message_engine_test {
namespace {

// Room 10 with messages 100 and 101, room 11 with message 110. Attachment
// 500 on 100 with an upload and a download task, 501 on 101.
class AttachmentEngineTest : public MessageEngineFixture
{
protected:
    // Records are added so that each one refers to a user, room or message that was added before
    // it.
    void SetUp() override
    {
        MessageEngineFixture::SetUp();
        addUser(1);
        addRoom(10, RoomType::Public, {1});
        addRoom(11, RoomType::Public, {1});
        addStoredMessage(message(100, 1, 10));
        addStoredMessage(message(101, 1, 10));
        addStoredMessage(message(110, 1, 11));
        addAttachmentWithTasks(500, 100, 10);
        addAttachment(501, 101, 10);
    }

    // Every field apart from the ids and the state is fixed, including a 20-byte checksum and the
    // timestamps 3000 and 4000, so expected records can be compared with stored ones by plain
    // equality.
    static Attachment record(qint64 attachmentId, qint64 textMessageId, qint64 roomId,
                             AttachmentState state = AttachmentState::Initial)
    {
        return Attachment(attachmentId, textMessageId, roomId, state, QStringLiteral("a.txt"), 42,
                          QByteArray(20, 'x'), AttachmentProperties(false), 3000, 4000);
    }
};

TEST_F(AttachmentEngineTest, CreateNewAttachmentStartsInStateInitial)
{
    // Reading the clock before and after the call bounds the timestamps that the engine assigns.
    const qint64 before = now();
    const Attachment created = attachments()->createNewAttachment(110, QStringLiteral("photo.jpg"), 12345);
    const qint64 after = now();

    ASSERT_FALSE(created.isNull());
    EXPECT_EQ(storedAttachment(created.attachmentId()), created);
    // The id is chosen by the engine, not by the caller.
    EXPECT_GT(created.attachmentId(), 0);
    EXPECT_EQ(created.textMessageId(), 110);
    // The room is not passed in; it is taken from message 110, which is in room 11.
    EXPECT_EQ(created.roomId(), 11);
    EXPECT_EQ(created.attachmentState(), AttachmentState::Initial);
    EXPECT_EQ(created.fileName(), "photo.jpg");
    EXPECT_EQ(created.fileSize(), 12345);
    EXPECT_TRUE(created.fileChecksum().isEmpty());
    EXPECT_FALSE(created.properties().hasThumbnail());
    // Created when the record is made, not when its file has arrived.
    EXPECT_GE(created.createdUtcMillis(), before);
    // A new record has equal creation and modification times.
    EXPECT_EQ(created.createdUtcMillis(), created.lastModifiedUtcMillis());
    EXPECT_GE(created.lastModifiedUtcMillis(), before);
    EXPECT_LE(created.lastModifiedUtcMillis(), after);
    // Exactly one event: the creation of the new record.
    ASSERT_EQ(m_trail, QStringList{QStringLiteral("attachment created %1").arg(created.attachmentId())});
    EXPECT_EQ(eventAt<AttachmentCreatedEngineEvent>(0).attachment(), created);

    clearTrail();
    LogCapture log;
    // For the unknown message 199 the call returns a null attachment, logs one line and emits
    // nothing.
    EXPECT_TRUE(attachments()->createNewAttachment(199, QStringLiteral("x"), 1).isNull());
    EXPECT_EQ(log.messages(), QStringList{"TextMessage not found by textMessageId= 199"});
    EXPECT_TRUE(m_trail.isEmpty());
}

TEST_F(AttachmentEngineTest, CreateAttachment)
{
    // A complete record keeps its state as given; it is not reset to Initial as
    // createNewAttachment does.
    const Attachment complete = record(600, 110, 11, AttachmentState::ReadyForDownloadFromServerToClient);
    attachments()->createAttachment(complete);
    EXPECT_EQ(storedAttachment(600), complete);
    EXPECT_EQ(m_trail, QStringList{"attachment created 600"});

    struct Case
    {
        const char *name;
        Attachment attachment;
        QString logged;
    };
    // Message 110 is in room 11, so a record that claims room 10 is refused.
    const QList<Case> cases{
        {"id taken", record(501, 110, 11), "Attachment already exists with attachmentId= 501"},
        {"message missing", record(601, 199, 10), "\"TextMessage not found by textMessageId=199.\""},
        {"room of another message", record(601, 110, 10), "attachment.roomId() != textMessage.roomId()"},
    };
    clearTrail();
    for (const Case &c : cases) {
        LogCapture log;
        attachments()->createAttachment(c.attachment);
        EXPECT_EQ(log.messages(), QStringList{c.logged}) << c.name;
    }
    EXPECT_TRUE(storedAttachment(601).isNull());
    // The taken id 501 was not replaced: it still points to message 101.
    EXPECT_EQ(storedAttachment(501).textMessageId(), 101);
    EXPECT_TRUE(m_trail.isEmpty());
}

TEST_F(AttachmentEngineTest, SetAttachmentState)
{
    const Attachment before = storedAttachment(500);
    LogCapture log;
    // Setting the state it already has only logs at debug level and emits no event.
    attachments()->setAttachmentState(500, AttachmentState::ReadyForDownloadFromServerToClient);
    EXPECT_TRUE(log.contains(QtDebugMsg, "Nothing to do"));
    EXPECT_TRUE(m_trail.isEmpty());

    // Any other state, also an earlier one.
    const qint64 earliest = now();
    attachments()->setAttachmentState(500, AttachmentState::Initial);
    const Attachment after = storedAttachment(500);
    EXPECT_EQ(after.attachmentState(), AttachmentState::Initial);
    EXPECT_GE(after.lastModifiedUtcMillis(), earliest);
    // Rebuilds the new record with the old state and old modification time; equality with the old
    // record shows that only those two fields changed.
    EXPECT_EQ(Attachment(after.attachmentId(), after.textMessageId(), after.roomId(), before.attachmentState(),
                         after.fileName(), after.fileSize(), after.fileChecksum(), after.properties(),
                         after.createdUtcMillis(), before.lastModifiedUtcMillis()),
              before);
    ASSERT_EQ(m_trail, QStringList{"attachment updated 500"});
    EXPECT_EQ(eventAt<AttachmentUpdatedEngineEvent>(0).oldAttachment(), before);
    EXPECT_EQ(eventAt<AttachmentUpdatedEngineEvent>(0).attachment(), after);

    log.clear();
    // An unknown id is logged and nothing else happens.
    attachments()->setAttachmentState(599, AttachmentState::Initial);
    EXPECT_EQ(log.messages(), QStringList{"Attachment not found by attachmentId= 599"});
}

TEST_F(AttachmentEngineTest, UpdateAttachmentWithTheSameIds)
{
    const Attachment before = storedAttachment(500);
    const Attachment changed = record(500, 100, 10, AttachmentState::UploadFromClientToServerFailed);
    // The ids are unchanged, so the record is updated in place and its task rows remain.
    attachments()->updateAttachment(changed);
    EXPECT_EQ(storedAttachment(500), changed);
    EXPECT_TRUE(hasTasks(500));
    ASSERT_EQ(m_trail, QStringList{"attachment updated 500"});
    EXPECT_EQ(eventAt<AttachmentUpdatedEngineEvent>(0).oldAttachment(), before);

    clearTrail();
    LogCapture log;
    attachments()->updateAttachment(record(599, 100, 10));
    EXPECT_EQ(log.messages(), QStringList{"Attachment not found by attachmentId= 599"});
    EXPECT_TRUE(m_trail.isEmpty());
}

TEST_F(AttachmentEngineTest, UpdateAttachmentToAnotherTextMessageDeletesAndCreates)
{
    // A new text message id turns the update into a delete and a create: the task rows go, and the
    // delete event names the old message 100.
    const Attachment moved = record(500, 101, 10);
    attachments()->updateAttachment(moved);
    EXPECT_EQ(storedAttachment(500), moved);
    EXPECT_FALSE(hasTasks(500));
    EXPECT_EQ(m_trail, (QStringList{"attachment deleted 500 of 100", "attachment created 500"}));
}

TEST_F(AttachmentEngineTest, RefusedMoveByUpdateLeavesTheAttachmentAlone)
{
    const Attachment before = storedAttachment(500);
    struct Case
    {
        const char *name;
        Attachment attachment;
        QString logged;
    };
    // Message 100 is in room 10, so claiming room 11 fails the same room check as a move to a
    // message in another room.
    const QList<Case> cases{
        {"message missing", record(500, 199, 10), "\"TextMessage not found by textMessageId=199.\""},
        {"message of another room", record(500, 110, 10), "attachment.roomId() != textMessage.roomId()"},
        {"room without the message", record(500, 100, 11), "attachment.roomId() != textMessage.roomId()"},
    };
    for (const Case &c : cases) {
        LogCapture log;
        attachments()->updateAttachment(c.attachment);
        EXPECT_EQ(log.messages(), QStringList{c.logged}) << c.name;
        EXPECT_EQ(storedAttachment(500), before) << c.name;
        EXPECT_TRUE(hasTasks(500)) << c.name;
    }
    EXPECT_TRUE(m_trail.isEmpty());
}

TEST_F(AttachmentEngineTest, CreateOrUpdateAttachments)
{
    const Attachment first = record(600, 110, 11);
    const Attachment second = record(600, 110, 11, AttachmentState::ReadyForDownloadFromServerToClient);
    // The list is applied in order, so the second record with id 600 updates what the first one
    // created.
    attachments()->createOrUpdateAttachments({first, second, record(501, 101, 10)});
    EXPECT_EQ(storedAttachment(600), second);
    EXPECT_EQ(storedAttachment(501), record(501, 101, 10));
    EXPECT_EQ(m_trail,
              (QStringList{"attachment created 600", "attachment updated 600", "attachment updated 501"}));
    // Event 1 carries the first record as the old one, confirming the order in which the list is
    // applied.
    EXPECT_EQ(eventAt<AttachmentUpdatedEngineEvent>(1).oldAttachment(), first);
}

TEST_F(AttachmentEngineTest, DeleteAttachmentTakesItsTaskRowsWithoutTaskEvents)
{
    // The task rows are removed with the attachment, but only the attachment-deleted event is
    // emitted.
    attachments()->deleteAttachment(500);
    EXPECT_FALSE(hasAttachment(500));
    EXPECT_FALSE(hasTasks(500));
    EXPECT_EQ(m_trail, QStringList{"attachment deleted 500 of 100"});

    clearTrail();
    LogCapture log;
    // A second delete of the same id finds nothing, logs once and emits nothing.
    attachments()->deleteAttachment(500);
    EXPECT_EQ(log.messages(), QStringList{"Attachment not found by attachmentId= 500"});
    EXPECT_TRUE(m_trail.isEmpty());
}

TEST_F(AttachmentEngineTest, DeleteAttachmentsByRoomIdAndAttachmentIdRange)
{
    addAttachment(502, 101, 10);
    addAttachment(503, 110, 11);
    // Attachment 503 falls within the range but is in room 11, and 500 is outside the range, so
    // only 501 and 502 are deleted, in ascending id order.
    attachments()->deleteAttachmentsByRoomIdAndAttachmentIdRange(10, EntityIdRange(501, 503));
    EXPECT_EQ(m_trail, (QStringList{"attachment deleted 501 of 101", "attachment deleted 502 of 101"}));
    EXPECT_TRUE(hasAttachment(500));
    EXPECT_TRUE(hasAttachment(503));
}

TEST_F(AttachmentEngineTest, MoveAttachmentToAnotherRoomsTextMessage)
{
    const Attachment before = storedAttachment(500);
    const qint64 earliest = now();
    // Message 110 is in room 11, so the room follows the message.
    attachments()->moveAttachmentToAnotherTextMessage(500, 110);
    const Attachment moved = storedAttachment(500);
    EXPECT_EQ(moved.textMessageId(), 110);
    EXPECT_EQ(moved.roomId(), 11);
    // The creation time, checksum, state and tasks are kept; only the ids and the modification
    // time change, and a single update event is emitted.
    EXPECT_EQ(moved.createdUtcMillis(), before.createdUtcMillis());
    EXPECT_EQ(moved.fileChecksum(), before.fileChecksum());
    EXPECT_EQ(moved.attachmentState(), before.attachmentState());
    EXPECT_GE(moved.lastModifiedUtcMillis(), earliest);
    EXPECT_TRUE(hasTasks(500));
    ASSERT_EQ(m_trail, QStringList{"attachment updated 500"});
    EXPECT_EQ(eventAt<AttachmentUpdatedEngineEvent>(0).oldAttachment(), before);
    EXPECT_EQ(eventAt<AttachmentUpdatedEngineEvent>(0).attachment(), moved);

    clearTrail();
    LogCapture log;
    // A missing attachment or a missing target message each log one line and leave the record as
    // it was.
    attachments()->moveAttachmentToAnotherTextMessage(599, 110);
    attachments()->moveAttachmentToAnotherTextMessage(500, 199);
    EXPECT_EQ(log.messages(), (QStringList{"\"Attachment not found by attachmentId=599.\"",
                                           "\"TextMessage not found by textMessageId=199.\""}));
    EXPECT_EQ(storedAttachment(500), moved);
    EXPECT_TRUE(m_trail.isEmpty());
}

TEST_F(AttachmentEngineTest, LookupsAndSynchronisationData)
{
    addAttachment(502, 101, 10);
    EXPECT_EQ(attachments()->findAttachmentByAttachmentId(501), storedAttachment(501));
    EXPECT_TRUE(attachments()->findAttachmentByAttachmentId(599).isNull());
    // Returns only the attachments on message 101.
    EXPECT_EQ(attachments()->selectAttachmentsByTextMessageId(101).attachmentIds(), FlatSet<qint64>({501, 502}));
    // The unknown id 599 is left out of the result without an error.
    EXPECT_EQ(attachments()->selectAttachmentsByAttachmentIds({500, 502, 599}).attachmentIds(),
              FlatSet<qint64>({500, 502}));
    // The keys cover room 10 only and come in ascending order.
    EXPECT_EQ(attachments()->attachmentIdToLastModifiedMap(10).keys(), (QList<qint64>{500, 501, 502}));
    // A range from 501 to 501 includes its bounds and selects just that id.
    EXPECT_EQ(attachments()->attachmentIdToLastModifiedMap(10, EntityIdRange(501, 501)).keys(), QList<qint64>{501});
    // The count covers all rooms: 500, 501 and 502.
    EXPECT_EQ(attachments()->attachmentCount(), 3);

    // With a page size of 2, the three ids in room 10 split into pages [500, 501] and [502].
    const EntityPageList pages = attachments()->attachmentPages(10, 2);
    ASSERT_EQ(pages.pages().size(), 2);
    EXPECT_EQ(pages.pages().at(0).firstEntityId(), 500);
    EXPECT_EQ(pages.pages().at(0).lastEntityId(), 501);
    EXPECT_EQ(pages.pages().at(1).firstEntityId(), 502);
    // The checksum of the page list must equal the summary checksum computed with the same room
    // and page size.
    EXPECT_EQ(pages.checksum(), attachments()->attachmentSummaryChecksum(10, 2));
    // Room 12 has no attachments, so it has no pages.
    EXPECT_TRUE(attachments()->attachmentPages(12, 2).pages().isEmpty());
}

} // namespace
} // namespace message_engine_test
