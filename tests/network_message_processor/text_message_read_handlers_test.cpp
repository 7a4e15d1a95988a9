/*
 * Exercises the read-only text message handlers against one public room shared by alice and bob,
 * with alice logged in over the protocol. postMessages fills the room alternately as kAlice and
 * kBob, optionally as comments under a parent. It returns the ids in posting order, which the
 * tests use as the expected order of answers. Some requests travel over alice's ProtocolClient,
 * and others run in process as kAlice through runDirectAs. Both kinds are compared by the id lists
 * from idsOf.
 */
#include "room_message_test_support.h"

#include "client_server_protocol/administration_and_options/users_to_rooms_chart_request.h"
#include "client_server_protocol/administration_and_options/users_to_rooms_chart_response.h"
#include "client_server_protocol/synchronisation/text_message_pages_request.h"
#include "client_server_protocol/synchronisation/text_message_pages_response.h"
#include "client_server_protocol/text_message/latest_text_messages_in_room_request.h"
#include "client_server_protocol/text_message/latest_text_messages_in_room_response.h"
#include "client_server_protocol/text_message/text_messages_in_room_request.h"
#include "client_server_protocol/text_message/text_messages_in_room_response.h"
#include "client_server_protocol/text_message/text_messages_request.h"
#include "client_server_protocol/text_message/text_messages_response.h"
#include "engine/attachment_engine.h"
#include "log_capture.h"
#include "permission_watchers/engine_readers/users_to_rooms_chart_builder.h"

namespace text_message_read_handlers_test {

using namespace client_server_protocol;
using processor_test::ProtocolClient;

using room_message_test::idsOf;

class TextMessageReadHandlersTest : public room_message_test::RoomMessageFixture
{
protected:
    void SetUp() override
    {
        RoomMessageFixture::SetUp();
        m_roomId = createPublicRoom(QStringLiteral("reads"), {kAlice, kBob});
        m_alice = loggedIn(QStringLiteral("alice"));
    }

    QList<qint64> postMessages(int count, qint64 parentTextMessageId = 0)
    {
        QList<qint64> ids;
        for (int i = 0; i < count; ++i) {
            // Even indices are alice's and odd ones bob's: with count 3 the authors are alice, bob
            // and alice, and the texts are m0, m1 and m2.
            ids.append(postMessage(i % 2 ? kBob : kAlice, m_roomId, QStringLiteral("m%1").arg(i), parentTextMessageId));
        }
        return ids;
    }

    qint64 m_roomId = 0;
    ProtocolClient *m_alice = nullptr;
};

TEST_F(TextMessageReadHandlersTest, PagesAreCutByThePageSize)
{
    const QList<qint64> ids = postMessages(25);
    struct Case
    {
        qint32 pageSize;
        QList<int> pageLengths;
    };
    // Page size 10 over 25 messages gives pages of 10, 10 and 5. Zero and negative sizes are
    // treated as one message per page, giving 25 pages, and 100 puts all 25 in one page.
    for (const Case &c : {Case{10, {10, 10, 5}}, Case{0, QList<int>(25, 1)}, Case{-3, QList<int>(25, 1)},
                          Case{100, {25}}}) {
        SCOPED_TRACE(c.pageSize);
        const auto response = m_alice->ask<TextMessagePagesResponse>(
            TextMessagePagesRequest(nextRequestId(), m_roomId, c.pageSize), NetworkMessageType::TextMessagePagesResponse);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->roomId(), m_roomId);
        const QList<EntityPage> &pages = response->textMessagePages().pages();
        ASSERT_EQ(pages.size(), c.pageLengths.size());
        // first walks the expected lengths. For size 10, pages start at ids[0], ids[10] and
        // ids[20] and end at ids[9], ids[19] and ids[24].
        int first = 0;
        for (int i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages.at(i).firstEntityId(), ids.at(first));
            first += c.pageLengths.at(i);
            EXPECT_EQ(pages.at(i).lastEntityId(), ids.at(first - 1));
            // Every page carries a 20-byte checksum.
            EXPECT_EQ(pages.at(i).checksum().size(), 20);
        }
    }
    // A room without messages has no pages.
    const qint64 emptyRoom = createPublicRoom(QStringLiteral("empty"), {kAlice});
    const auto none = m_alice->ask<TextMessagePagesResponse>(TextMessagePagesRequest(nextRequestId(), emptyRoom, 10),
                                                             NetworkMessageType::TextMessagePagesResponse);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->textMessagePages().pages().isEmpty());
}

TEST_F(TextMessageReadHandlersTest, UsersToRoomsChartIsNullWhenTheClientHasIt)
{
    // Built directly from the engine for kAlice, giving the checksum the handler compares against.
    const UsersToRoomsChart chart = UsersToRoomsChartBuilder(kAlice, m_engine.get()).build();
    ASSERT_FALSE(chart.isNull());
    struct Case
    {
        QByteArray checksum;
        bool isNull;
    };
    // An empty checksum and a 20-byte mismatch both get the full chart. Only the exact current
    // checksum gets a null chart, telling the client its copy is current.
    for (const Case &c : {Case{QByteArray(), false}, Case{chart.checksum(), true}, Case{QByteArray(20, 'x'), false}}) {
        const auto response = m_alice->ask<UsersToRoomsChartResponse>(
            UsersToRoomsChartRequest(nextRequestId(), c.checksum), NetworkMessageType::UsersToRoomsChartResponse);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->chart().isNull(), c.isNull);
        if (!c.isNull) {
            EXPECT_EQ(response->chart().checksum(), chart.checksum());
            // Alice belongs to this one room only, so the chart's map has only its id.
            EXPECT_EQ(response->chart().roomIdToLastModifiedPairs().keys(), QList<qint64>({m_roomId}));
        }
    }
}

TEST_F(TextMessageReadHandlersTest, TextMessagesKeepsTheRequestersRooms)
{
    const QList<qint64> own = postMessages(2);
    const qint64 foreignRoom = createPublicRoom(QStringLiteral("foreign"), {kCarol});
    const qint64 foreign = postMessage(kCarol, foreignRoom, QStringLiteral("secret"));
    // Asks, in mixed order, for alice's two messages, carol's message in a room alice is not in,
    // and the unknown id 9999. Only alice's two come back, in posting order, with no error.
    const auto response = m_alice->ask<TextMessagesResponse>(
        TextMessagesRequest(nextRequestId(), FlatSet<qint64>{own.at(1), foreign, own.at(0), 9999}),
        NetworkMessageType::TextMessagesResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error().errorCode(), ResponseErrorCode::NoError);
    EXPECT_EQ(idsOf(response->textMessages()), own);
}

TEST_F(TextMessageReadHandlersTest, TextMessagesStopsBeforeTheFrameLimit)
{
    // Eight messages of about a megabyte each: seven fit into 7,549,747 bytes.
    const QString megabyte(1000 * 1000, QLatin1Char('a'));
    QList<qint64> ids;
    for (int i = 0; i < 8; ++i) {
        ids.append(postMessage(kAlice, m_roomId, megabyte));
    }
    LogCapture log;
    // Send and take are split so that take can wait up to 30000 for the large answer.
    m_alice->send(TextMessagesRequest(nextRequestId(), FlatSet<qint64>(ids)));
    const auto response = m_alice->take<TextMessagesResponse>(NetworkMessageType::TextMessagesResponse, 30000);
    ASSERT_TRUE(response);
    // The first seven requested ids are answered; the eighth is left out instead of the whole
    // answer failing.
    EXPECT_EQ(idsOf(response->textMessages()), ids.mid(0, 7));
    // The log line may come after the answer, so it is waited for rather than checked once.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return log.contains(QStringLiteral("TextMessages were not serialized due to buffer overflow.")); },
        30000));
}

// A window asked for in process (a web page) is read within 8 MiB of texts as
// JSON sends them: texts that are escaped six-fold stop the read after a
// couple of them, where counting characters read all eight.
TEST_F(TextMessageReadHandlersTest, AWindowAskedInProcessReadsTextsCountedAsTheyAreSent)
{
    struct Case
    {
        const char *name;
        QChar character;
        // Of eight texts of a million characters, the newest read.
        int read;
    };
    const Case cases[] = {
        {"plain: a byte each, all fit", QLatin1Char('a'), 8},
        {"a quote: two bytes each, the fifth passes", QLatin1Char('"'), 5},
        {"U+0001: six bytes each, the second passes", QChar(char16_t(1)), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh room per case, named after it, so messages from earlier cases do not count.
        const qint64 roomId = createPublicRoom(QString::fromLatin1(c.name), {kAlice});
        QList<qint64> ids;
        for (int i = 0; i < 8; ++i) {
            ids.append(postMessage(kAlice, roomId, QString(1000 * 1000, c.character)));
        }
        // With greaterThan 0 and limit 50 the count would allow all eight, so only the byte budget
        // cuts the answer.
        const auto latest = runDirectAs<LatestTextMessagesInRoomResponse>(
            LatestTextMessagesInRoomRequest(nextRequestId(), roomId, 0, 50), kAlice);
        ASSERT_TRUE(latest);
        // ids.mid(8 - read) keeps the newest: read 2 gives ids[6] and ids[7], and read 8 gives all
        // of them.
        EXPECT_EQ(idsOf(latest->textMessages()), ids.mid(8 - c.read));
        // Previous from ids.last() + 1 includes the newest message, so this path must stop at the
        // same count as Latest.
        const auto previous = runDirectAs<TextMessagesInRoomResponse>(
            TextMessagesInRoomRequest(nextRequestId(), roomId, 0, ids.last() + 1, 50,
                                      TextMessagesInRoomRequest::Previous),
            kAlice);
        ASSERT_TRUE(previous);
        EXPECT_EQ(idsOf(previous->textMessages()), ids.mid(8 - c.read));
    }
}

TEST_F(TextMessageReadHandlersTest, LatestMessagesComeWithTheirAttachments)
{
    const QList<qint64> top = postMessages(3);
    // Two comments under top[0], posted after all three top-level messages, so they hold the
    // highest ids.
    const QList<qint64> comments = postMessages(2, top.at(0));
    const Attachment attachment =
        m_engine->attachmentEngine()->createNewAttachment(comments.at(1), QStringLiteral("a.txt"), 10);
    const Attachment older = m_engine->attachmentEngine()->createNewAttachment(top.at(0), QStringLiteral("b.txt"), 10);
    ASSERT_FALSE(attachment.isNull());

    struct Case
    {
        qint64 greaterThan;
        qint32 limit;
        QList<qint64> ids;
        FlatSet<qint64> attachmentIds;
    };
    // Limit 3 returns the three highest ids across messages and comments, with only comments[1]'s
    // attachment. Limit 50 returns all five with both attachments. greaterThan the newest id
    // returns no messages and no attachments.
    for (const Case &c : {Case{0, 3, {top.at(2), comments.at(0), comments.at(1)}, {attachment.attachmentId()}},
                          Case{0, 50, top + comments, {older.attachmentId(), attachment.attachmentId()}},
                          Case{comments.at(1), 50, {}, {}}}) {
        SCOPED_TRACE(c.limit);
        const auto response = runDirectAs<LatestTextMessagesInRoomResponse>(
            LatestTextMessagesInRoomRequest(nextRequestId(), m_roomId, c.greaterThan, c.limit), kAlice);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->roomId(), m_roomId);
        EXPECT_EQ(idsOf(response->textMessages()), c.ids);
        EXPECT_EQ(response->attachments().attachmentIds(), c.attachmentIds);
    }
}

TEST_F(TextMessageReadHandlersTest, PagesOfARoomCountTheCommentsOfEveryMessage)
{
    const QList<qint64> top = postMessages(5);
    const QList<qint64> comments = postMessages(2, top.at(1));
    // Attached to top[2], so any answer that includes top[2] brings this attachment along.
    const Attachment attachment = m_engine->attachmentEngine()->createNewAttachment(top.at(2), QStringLiteral("c"), 1);
    using Direction = TextMessagesInRoomRequest::Direction;
    struct Case
    {
        const char *name;
        qint64 parent;
        qint64 boundary;
        Direction direction;
        QList<qint64> ids;
        QMap<qint64, int> counts;
        FlatSet<qint64> attachmentIds;
    };
    // Page size 2 throughout. Next from top[0] gives top[1] and top[2], with top[1] counting its
    // two comments. Previous from top[4] gives top[2] and top[3], and Previous from top[0] finds
    // nothing. Parent top[1] with boundary 0 lists its two comments.
    const std::vector<Case> cases{
        {"next from the first", 0, top.at(0), Direction::Next, {top.at(1), top.at(2)}, {{top.at(1), 2}, {top.at(2), 0}},
         {attachment.attachmentId()}},
        {"previous from the last", 0, top.at(4), Direction::Previous, {top.at(2), top.at(3)},
         {{top.at(2), 0}, {top.at(3), 0}}, {attachment.attachmentId()}},
        {"previous beyond the start", 0, top.at(0), Direction::Previous, {}, {}, {}},
        {"a discussion", top.at(1), 0, Direction::Next, comments, {{comments.at(0), 0}, {comments.at(1), 0}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto response = runDirectAs<TextMessagesInRoomResponse>(
            TextMessagesInRoomRequest(nextRequestId(), m_roomId, c.parent, c.boundary, 2, c.direction), kAlice);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->roomId(), m_roomId);
        EXPECT_EQ(response->parentMessageId(), c.parent);
        EXPECT_EQ(idsOf(response->textMessages()), c.ids);
        // Every returned message has an entry, zero counts included.
        EXPECT_EQ(response->commentCountByMessageId(), c.counts);
        EXPECT_EQ(response->attachments().attachmentIds(), c.attachmentIds);
    }
}

} // namespace text_message_read_handlers_test
