// Answers that would outgrow one frame: text message windows keep the
// messages nearest the boundary the client paged from, lists keep their
// lowest ids, the cut is measured on the form that travels, and records too
// large for the answers that list them are refused before they are stored.
// The test client reads frames with the same 8 MiB limit as every reader: an
// answer over it would never arrive.

#include "room_message_test_support.h"

#include "held_thread_pool.h"

#include "log_capture.h"

#include "client_server_protocol/attachment/attachments_request.h"
#include "client_server_protocol/core/message_args_compression.h"
#include "client_server_protocol/session/ping_request.h"
#include "client_server_protocol/session/ping_response.h"
#include "client_server_protocol/attachment/attachments_response.h"
#include "client_server_protocol/room/clone_public_room_request.h"
#include "client_server_protocol/attachment/create_attachment_request.h"
#include "client_server_protocol/room/create_public_room_response.h"
#include "client_server_protocol/room/create_public_room_request.h"
#include "client_server_protocol/text_message/create_text_message_request.h"
#include "client_server_protocol/text_message/latest_text_messages_in_room_request.h"
#include "client_server_protocol/text_message/latest_text_messages_in_room_response.h"
#include "client_server_protocol/room/rename_public_room_request.h"
#include "client_server_protocol/room/rooms_by_room_ids_request.h"
#include "client_server_protocol/room/rooms_by_room_ids_response.h"
#include "client_server_protocol/core/server_error_event.h"
#include "client_server_protocol/attachment/set_attachment_file_checksum_request.h"
#include "client_server_protocol/text_message/set_issue_assignees_request.h"
#include "client_server_protocol/text_message/set_text_message_user_reaction_request.h"
#include "client_server_protocol/user/set_user_picture_request.h"
#include "client_server_protocol/user/set_user_profile_fields_request.h"
#include "client_server_protocol/text_message/text_messages_in_room_request.h"
#include "client_server_protocol/text_message/text_messages_in_room_response.h"
#include "client_server_protocol/user/users_by_user_ids_request.h"
#include "client_server_protocol/user/users_by_user_ids_response.h"
#include "engine/attachment_engine.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"
#include "network_message_processor/impl/frame_fitted_answer.h"
#include "network_message_processor/impl/frame_fitting_task.h"
#include "network_message_processor/impl/handlers/text_message/text_message_window.h"
#include "network_message_processor/impl/pooled_answer_line.h"
#include "network_message_processor/pooled_answer_budget.h"
#include "network_message_processor/impl/segmented_compression.h"
#include "network_message_processor/impl/unanswered_window_requests.h"
#include "persistent_data_entities/user/user_set.h"

#include <QtCore/QRandomGenerator>

#include <limits>

namespace answer_frame_test {

using namespace client_server_protocol;
using network_message_processor_impl::FrameFittedAnswer;
using network_message_processor_impl::FrameFittingTask;
using network_message_processor_impl::PooledAnswerLine;
using network_message_processor_impl::SegmentedCompression;
using network_message_processor_impl::TextMessageWindow;
using network_message_processor_impl::UnansweredWindowRequests;
using processor_test::ProtocolClient;
using Direction = TextMessagesInRoomRequest::Direction;

// 8 × 1024 × 1024 = 8,388,608 bytes; the byte forms of answers, plain or compressed, are compared
// against it.
constexpr qsizetype kFrameLimit = 8 * 1024 * 1024;

// Reproducible text drawn from the first alphabetSize letters of a 64-letter
// alphabet: 16 letters compress to about half, 64 to about three quarters.
QString randomText(qsizetype length, int alphabetSize, quint32 seed)
{
    // 64 letters. Indices are drawn below alphabetSize, so it must be from 1 to 64; with 16, only
    // 'a' to 'p' are used.
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+/";
    // A seeded generator: the same length, alphabet and seed always give the same text, so runs
    // repeat and distinct seeds give distinct messages.
    QRandomGenerator random(seed);
    QString text(length, Qt::Uninitialized);
    for (QChar &c : text) {
        // Latin-1 letters take one byte each in UTF-8, so a text of 2,500,000 characters is 2.5
        // MB.
        c = QLatin1Char(alphabet[random.bounded(alphabetSize)]);
    }
    return text;
}

// Uniform bytes over the whole 0 to 255 range: deflate cannot shrink them, so their compressed
// form comes out slightly larger.
QByteArray randomBytes(qsizetype length, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(length, Qt::Uninitialized);
    for (char &byte : bytes) {
        byte = char(random.bounded(256));
    }
    return bytes;
}

// Ids in the set's iteration order; the tests compare these lists against expected orders.
QList<qint64> idsOf(const TextMessageSet &set)
{
    QList<qint64> ids;
    for (const TextMessage &textMessage : set) {
        ids.append(textMessage.textMessageId());
    }
    return ids;
}

// Adds a room shared by kAlice and kBob, plain or compressed logins for the alice user, and a
// helper that posts four large messages.
class AnswerFrameTest : public room_message_test::RoomMessageFixture
{
protected:
    // Defined below, beside the pool it holds.
    void askForAWindowThatWaits(ProtocolClient *client, HeldThreadPool &pool);

    void SetUp() override
    {
        RoomMessageFixture::SetUp();
        // The room every test posts into unless it makes its own; its name "big" is checked
        // unchanged after the refused rename.
        m_roomId = createPublicRoom(QStringLiteral("big"), {kAlice, kBob});
    }

    // Alice logged in; when compressed, her client first offers compressed
    // messages in its handshake.
    ProtocolClient *alice(bool compressed) { return handshakenAndLoggedIn(QStringLiteral("alice"), compressed); }

    // Four messages of 2.5 MB: any three fit one plain frame, all four do not.
    QList<qint64> postLargeMessages(int alphabetSize, qsizetype length)
    {
        QList<qint64> ids;
        // Seeds 1 to 4 make each message different; the ids come back in posting order, oldest at
        // index 0.
        for (int i = 0; i < 4; ++i) {
            ids.append(postMessage(kAlice, m_roomId, randomText(length, alphabetSize, quint32(i + 1))));
        }
        return ids;
    }

    // Set by SetUp; one test replaces it with a fresh room for each mode.
    qint64 m_roomId = 0;
};

// One window request and the ids expected back, in the order idsOf lists them.
struct WindowCase
{
    const char *name;
    bool compressed;
    // Latest when false.
    bool isPage;
    // Used only for pages; a latest request has no direction.
    Direction direction;
    // For a page, the id the client pages from. For a latest request it is passed as the request's
    // third argument, which is 0 in every case here.
    qint64 boundary;
    QList<qint64> ids;
};

// Answers of several MB, compressed: their work alone is seconds of CPU
// for the server and the client on a machine busy with other builds.
constexpr int kLargeAnswerWaitMs = 60000;

// Asks the window and checks that what came fits together: the attachments
// and comment counts are those of the listed messages.
void checkWindow(ProtocolClient *client, qint32 requestId, qint64 roomId, const WindowCase &c,
                 const QMap<qint64, qint64> &attachmentIdByMessageId)
{
    // Names the case in any failure inside this helper.
    SCOPED_TRACE(c.name);
    TextMessageSet textMessages;
    AttachmentSet attachments;
    if (c.isPage) {
        // The limit of 10 is above the message counts of these rooms, so any cut comes from the
        // frame size alone.
        const auto page = client->ask<TextMessagesInRoomResponse>(
            TextMessagesInRoomRequest(requestId, roomId, 0, c.boundary, 10, c.direction),
            NetworkMessageType::TextMessagesInRoomResponse, kLargeAnswerWaitMs);
        // A null answer means none arrived in time; an answer larger than the frame would never be
        // read.
        ASSERT_TRUE(page) << "no answer in one frame";
        textMessages = page->textMessages();
        attachments = page->attachments();
        // Comment counts come for exactly the kept messages, and none for the cut ones.
        EXPECT_EQ(page->commentCountByMessageId().keys(), idsOf(textMessages));
    } else {
        const auto latest = client->ask<LatestTextMessagesInRoomResponse>(
            LatestTextMessagesInRoomRequest(requestId, roomId, c.boundary, 10),
            NetworkMessageType::LatestTextMessagesInRoomResponse, kLargeAnswerWaitMs);
        ASSERT_TRUE(latest) << "no answer in one frame";
        textMessages = latest->textMessages();
        attachments = latest->attachments();
    }
    // Ids and order must match: the kept messages are those nearest the boundary.
    EXPECT_EQ(idsOf(textMessages), c.ids);
    FlatSet<qint64> expectedAttachmentIds;
    // Only the kept messages' attachments are expected; those of cut messages must be dropped with
    // them.
    for (const qint64 id : c.ids) {
        if (attachmentIdByMessageId.contains(id)) {
            expectedAttachmentIds.insert(attachmentIdByMessageId.value(id));
        }
    }
    EXPECT_EQ(attachments.attachmentIds(), expectedAttachmentIds);
}

TEST_F(AnswerFrameTest, WindowsKeepTheMessagesNearestTheBoundaryAndPageOnToAll)
{
    // Compressible text: four messages fit one compressed frame.
    const QList<qint64> m = postLargeMessages(16, 2500 * 1000);
    // Attachments on the oldest and the newest message, so a cut at either end drops one of them.
    QMap<qint64, qint64> attachments;
    for (const qint64 id : {m.at(0), m.at(3)}) {
        attachments.insert(id,
                           m_engine->attachmentEngine()->createNewAttachment(id, QStringLiteral("f.txt"), 1).attachmentId());
    }
    // Above every id, so a previous page from it starts at the newest message.
    const qint64 top = std::numeric_limits<qint64>::max();
    // Plain, each message is 2.5 MB: three fit in 8,388,608 bytes and four (10 MB) do not.
    // Previous from the top keeps the newest three, previous from m[1] finds only m[0], next from
    // 0 keeps the oldest three, and next from m[2] finds m[3]. Compressed, 16 letters shrink to
    // about half, roughly 5 MB for all four, so every compressed window holds them all.
    const std::vector<WindowCase> cases{
        {"previous from the top", false, true, Direction::Previous, top, {m.at(1), m.at(2), m.at(3)}},
        {"previous from the oldest received", false, true, Direction::Previous, m.at(1), {m.at(0)}},
        {"next from the start", false, true, Direction::Next, 0, {m.at(0), m.at(1), m.at(2)}},
        {"next from the newest received", false, true, Direction::Next, m.at(2), {m.at(3)}},
        {"latest", false, false, Direction::Next, 0, {m.at(1), m.at(2), m.at(3)}},
        {"previous from the top, compressed", true, true, Direction::Previous, top, m},
        {"next from the start, compressed", true, true, Direction::Next, 0, m},
        {"latest, compressed", true, false, Direction::Next, 0, m},
    };
    // One login per mode, each reused across the cases.
    ProtocolClient *plain = alice(false);
    ProtocolClient *compressed = alice(true);
    for (const WindowCase &c : cases) {
        checkWindow(c.compressed ? compressed : plain, nextRequestId(), m_roomId, c, attachments);
    }
}

TEST_F(AnswerFrameTest, ACompressedWindowIsCutWhenItsCompressedFormIsTooLarge)
{
    // Four messages of 3 MB that compress to about three quarters: about
    // 9 MB together, three of them fit.
    const QList<qint64> m = postLargeMessages(64, 3000 * 1000);
    // The three kept are those nearest the boundary: the newest when paging back from the top and
    // for latest, the oldest when paging on from the start.
    const std::vector<WindowCase> cases{
        {"previous from the top", true, true, Direction::Previous, std::numeric_limits<qint64>::max(),
         {m.at(1), m.at(2), m.at(3)}},
        {"next from the start", true, true, Direction::Next, 0, {m.at(0), m.at(1), m.at(2)}},
        {"latest", true, false, Direction::Next, 0, {m.at(1), m.at(2), m.at(3)}},
    };
    ProtocolClient *client = alice(true);
    for (const WindowCase &c : cases) {
        // No message in this room has an attachment, so none are expected.
        checkWindow(client, nextRequestId(), m_roomId, c, {});
    }
}

// Twelve texts of 3.9 MiB: the latest twelve are read only as far as their
// answer can reach (the frame fitter logs how many it was handed), and the
// answer is the one the whole room would give: two plain, four compressed.
TEST_F(AnswerFrameTest, AWindowOfLargeTextsReadsOnlyWhatItsAnswerCanCarry)
{
    QList<qint64> m;
    for (int i = 0; i < 12; ++i) {
        // Each text is 3,993,600 copies of one letter, a different letter per message. Two take
        // 7,987,200 bytes plain and fit below 8,388,608; three do not.
        m.append(postMessage(kAlice, m_roomId, QString(3900 * 1024, QLatin1Char('a' + i))));
    }
    struct Case
    {
        const char *name;
        bool compressed;
        bool isPage;
        QList<qint64> ids;
        const char *leftOut;
    };
    // m.mid(10) is the newest two and m.mid(8) the newest four. Each expected log line reports one
    // entry left out of those handed to the fitter: three handed for two kept, five for four kept.
    const Case cases[] = {
        {"latest, plain", false, false, m.mid(10), "1 of 3 entries of LatestTextMessagesInRoomResponse"},
        {"previous page, plain", false, true, m.mid(10), "1 of 3 entries of TextMessagesInRoomResponse"},
        {"latest, compressed", true, false, m.mid(8), "1 of 5 entries of LatestTextMessagesInRoomResponse"},
    };
    ProtocolClient *plain = alice(false);
    ProtocolClient *compressed = alice(true);
    for (const Case &c : cases) {
        LogCapture log;
        // Pages go Previous from the top; latest requests pass 0.
        checkWindow(c.compressed ? compressed : plain, nextRequestId(), m_roomId,
                    WindowCase{c.name, c.compressed, c.isPage, Direction::Previous,
                               c.isPage ? std::numeric_limits<qint64>::max() : 0, c.ids},
                    {});
        // On failure, prints the first 2,000 characters of the captured log.
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.leftOut)))
            << c.name << ": " << log.messages().join(u'\n').left(2000).toStdString();
    }
}

TEST(FrameFittedAnswer, AnIncompressibleAnswerJustBelowTheLimitIsMeasuredCompressed)
{
    // Random checksum bytes do not compress: the compressed form is a little
    // larger than the plain one, which is just within the frame.
    const QByteArray noise = randomBytes(kFrameLimit - 1000, 7);
    // One tiny message; the answer's size comes from its attachment.
    const TextMessage textMessage(1, 1, 1, 0, TextMessageType::Regular, TextMarkupType::TextPlain, QStringLiteral("t"),
                                  TextMessageProperties(), 1, 1);
    // The noise goes into the attachment record: 8,387,608 bytes, nearly the whole frame.
    const Attachment attachment(2, 1, 1, AttachmentState::Initial, QStringLiteral("n"), 1, noise,
                                AttachmentProperties(), 1, 1);
    // Builds the answer holding the first count entries: 0 gives an empty answer, 1 the message
    // with its attachment. The caller owns the returned object.
    const auto build = [&](qsizetype count) -> Response * {
        return count == 0 ? new LatestTextMessagesInRoomResponse(5, 1, TextMessageSet(), AttachmentSet())
                          : new LatestTextMessagesInRoomResponse(5, 1, TextMessageSet(textMessage),
                                                                 AttachmentSet({attachment}));
    };
    const std::unique_ptr<Response> whole(build(1));
    // Preconditions: the plain form is within the frame and the compressed form is over it,
    // because noise grows under deflate.
    ASSERT_LE(whole->toByteArray(false).size(), kFrameLimit);
    ASSERT_GT(whole->toByteArray(true).size(), kFrameLimit);

    // fits() measures the form that would be sent: here the plain form fits and the compressed one
    // does not.
    EXPECT_TRUE(FrameFittedAnswer::fits(*whole, false));
    EXPECT_FALSE(FrameFittedAnswer::fits(*whole, true));
    // Plain keeps its single entry.
    const std::unique_ptr<Response> plain(FrameFittedAnswer::build(1, build, false));
    EXPECT_EQ(static_cast<const LatestTextMessagesInRoomResponse &>(*plain).textMessages().size(), 1);
    // Compressed must fall to zero entries, an empty answer, because even one entry does not fit.
    const std::unique_ptr<Response> compressed(FrameFittedAnswer::build(1, build, true));
    EXPECT_TRUE(static_cast<const LatestTextMessagesInRoomResponse &>(*compressed).textMessages().isEmpty());
}

TEST(FrameFittedAnswer, AListIsCutToTheMostEntriesThatFit)
{
    // Users whose names take the given number of characters each.
    const auto users = [](const QList<qsizetype> &nameLengths) {
        QList<User> list;
        for (qsizetype i = 0; i < nameLengths.size(); ++i) {
            list.append(User(i + 1, QString(nameLengths.at(i), QLatin1Char('u')), QString(), UserStatus::Active,
                             false, UserProperties(), 1, 1));
        }
        return list;
    };
    struct Case
    {
        const char *name;
        QList<User> users;
        // -1: not known beforehand.
        qsizetype count;
    };
    // 2,000 names of 10,000 characters make 20 MB, so that row's count is left to the maximality
    // check. A first name of 8,388,608 characters alone passes the frame, so nothing is kept even
    // though the second would fit: only a prefix is ever kept. Two 1,000-character names fit, and
    // adding the large third passes the limit.
    const std::vector<Case> cases{
        {"many small entries", users(QList<qsizetype>(2000, 10000)), -1},
        {"one entry too large", users({kFrameLimit, 10}), 0},
        {"a large one after small ones", users({1000, 1000, kFrameLimit - 1000}), 2},
        {"everything fits", users({1000, 1000}), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto build = [&](qsizetype count) -> Response * {
            // first(count) takes the users from the front of the list, so every answer holds a
            // prefix.
            return new UsersByUserIdsResponse(5, UserSet(c.users.first(count)));
        };
        // Plain form; the fitter starts from all entries and cuts.
        const std::unique_ptr<Response> answer(FrameFittedAnswer::build(c.users.size(), build, false));
        const qsizetype count = static_cast<const UsersByUserIdsResponse &>(*answer).users().users().size();
        // Whatever was kept must fit.
        EXPECT_TRUE(FrameFittedAnswer::fits(*answer, false));
        // If entries were cut, adding the next one must not fit, so the cut kept as many as
        // possible.
        if (count < c.users.size()) {
            // One more would not fit.
            const std::unique_ptr<Response> oneMore(build(count + 1));
            EXPECT_FALSE(FrameFittedAnswer::fits(*oneMore, false)) << count;
        }
        // Rows with -1 are checked only for fit and maximality.
        if (c.count >= 0) {
            EXPECT_EQ(count, c.count);
        }
    }
}

TEST_F(AnswerFrameTest, ListsOfLargeRecordsKeepTheirLowestIdsAndPageOnToAll)
{
    // Records stored before their size was bounded: two rooms with 4.5 MB
    // names, three users with 3 MB names, three attachments with 3 MB file
    // names.
    const qint64 first = createPublicRoom(randomText(4500 * 1000, 16, 1), {kAlice, kBob});
    // Two 4.5 MB names, 9 MB together, pass the frame, so the room with the lower id, first, is
    // sent alone.
    const qint64 second = createPublicRoom(randomText(4500 * 1000, 16, 2), {kAlice, kCarol});
    QList<qint64> userIds;
    // Ids 10 to 12, each with a 3 MB name: two (6 MB) fit and three (9 MB) do not.
    for (qint64 userId = 10; userId < 13; ++userId) {
        createUser(userId, randomText(3000 * 1000, 16, quint32(userId)), QStringLiteral("pw"));
        userIds.append(userId);
    }
    // The message the three attachments hang on; their 3 MB file names give the same two-of-three
    // cut.
    const qint64 message = postMessage(kAlice, m_roomId, QStringLiteral("files"));
    QList<qint64> attachmentIds;
    for (quint32 i = 0; i < 3; ++i) {
        attachmentIds.append(m_engine->attachmentEngine()
                                 ->createNewAttachment(message, randomText(3000 * 1000, 16, 20 + i), 1)
                                 .attachmentId());
    }
    // A plain client, so each cut is made on the uncompressed form.
    ProtocolClient *client = alice(false);

    const auto firstRooms = client->ask<RoomsByRoomIdsResponse>(
        RoomsByRoomIdsRequest(nextRequestId(), FlatSet<qint64>{first, second}), NetworkMessageType::RoomsByRoomIdsResponse);
    ASSERT_TRUE(firstRooms) << "no answer in one frame";
    // The lowest id is kept, and the relations of its two members come with it.
    EXPECT_EQ(firstRooms->rooms().roomIds(), FlatSet<qint64>{first});
    EXPECT_EQ(firstRooms->userToRoomRelations().relations().size(), 2);
    // Asking again for the rest returns it, so paging by id reaches every record.
    const auto secondRooms = client->ask<RoomsByRoomIdsResponse>(
        RoomsByRoomIdsRequest(nextRequestId(), FlatSet<qint64>{second}), NetworkMessageType::RoomsByRoomIdsResponse);
    ASSERT_TRUE(secondRooms);
    EXPECT_EQ(secondRooms->rooms().roomIds(), FlatSet<qint64>{second});

    const auto firstUsers = client->ask<UsersByUserIdsResponse>(
        UsersByUserIdsRequest(nextRequestId(), FlatSet<qint64>(userIds)), NetworkMessageType::UsersByUserIdsResponse);
    ASSERT_TRUE(firstUsers) << "no answer in one frame";
    QList<qint64> received;
    for (const User &user : firstUsers->users()) {
        received.append(user.userId());
    }
    // Users 10 and 11, the two lowest ids.
    EXPECT_EQ(received, userIds.mid(0, 2));
    const auto lastUsers = client->ask<UsersByUserIdsResponse>(
        UsersByUserIdsRequest(nextRequestId(), FlatSet<qint64>{userIds.at(2)}), NetworkMessageType::UsersByUserIdsResponse);
    ASSERT_TRUE(lastUsers);
    ASSERT_EQ(lastUsers->users().users().size(), 1);
    EXPECT_EQ(lastUsers->users().users().at(0).userId(), userIds.at(2));

    const auto firstAttachments = client->ask<AttachmentsResponse>(
        AttachmentsRequest(nextRequestId(), FlatSet<qint64>(attachmentIds)), NetworkMessageType::AttachmentsResponse);
    ASSERT_TRUE(firstAttachments) << "no answer in one frame";
    EXPECT_EQ(firstAttachments->attachments().attachmentIds(), FlatSet<qint64>(attachmentIds.mid(0, 2)));
    const auto lastAttachments = client->ask<AttachmentsResponse>(
        AttachmentsRequest(nextRequestId(), FlatSet<qint64>{attachmentIds.at(2)}), NetworkMessageType::AttachmentsResponse);
    ASSERT_TRUE(lastAttachments);
    EXPECT_EQ(lastAttachments->attachments().attachmentIds(), FlatSet<qint64>{attachmentIds.at(2)});
}

TEST_F(AnswerFrameTest, ThousandsOfRoomsAskedByIdComeFromTheLowestIdsOneFrameAtATime)
{
    // 1,200 rooms with names of the longest allowed, 12 KB each in UTF-8:
    // about two frames.
    QList<qint64> roomIds{m_roomId};
    for (int i = 0; i < 1200; ++i) {
        // A name of 4,090 euro signs is 12,270 bytes in UTF-8 at 3 bytes each, plus the digits;
        // the 1,200 rooms come to about 14.7 MB.
        roomIds.append(createPublicRoom(QString(4090, QChar(char16_t(0x20ac))) + QString::number(i), {kAlice, kBob}));
    }
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        ProtocolClient *client = alice(compressed);
        // Ids in creation order; each answer must be the head of what remains.
        QList<qint64> remaining = roomIds;
        int answers = 0;
        // At most ten rounds, so an answer that never shrinks the list cannot loop forever.
        while (!remaining.isEmpty() && answers < 10) {
            const auto rooms =
                client->ask<RoomsByRoomIdsResponse>(RoomsByRoomIdsRequest(nextRequestId(), FlatSet<qint64>(remaining)),
                                                    NetworkMessageType::RoomsByRoomIdsResponse);
            ASSERT_TRUE(rooms) << "no answer in one frame";
            ++answers;
            const QList<qint64> got = rooms->rooms().roomIds().values();
            // An empty answer would make no progress.
            ASSERT_FALSE(got.isEmpty());
            // The answer holds the lowest remaining ids, with no gaps.
            EXPECT_EQ(got, remaining.mid(0, got.size()));
            // Every room has kAlice and kBob as members, two relations per room.
            EXPECT_EQ(rooms->userToRoomRelations().relations().size(), 2 * got.size());
            remaining = remaining.mid(got.size());
        }
        EXPECT_TRUE(remaining.isEmpty());
        // At least two rounds in both modes: no single answer carries all the rooms.
        EXPECT_GE(answers, 2);
    }
}

TEST_F(AnswerFrameTest, RecordsTooLargeForTheirAnswersAreRefusedAndNothingIsStored)
{
    ProtocolClient *client = alice(false);
    // The stored message that the reaction, assignee and attachment requests target.
    const qint64 message = postMessage(kAlice, m_roomId, QStringLiteral("hello"));
    // The attachment that the oversized checksum request targets.
    const Attachment attachment = m_engine->attachmentEngine()->createNewAttachment(message, QStringLiteral("a"), 1);
    QList<qint64> manyIds;
    // 4,097 ids, one more than the 4,096 assignees allowed.
    for (qint64 id = 1; id <= 4097; ++id) {
        manyIds.append(id);
    }
    UserProperties longProfile;
    // 4,097 characters, one over the field limit.
    longProfile.setJobDescription(QString(4097, QLatin1Char('j')));
    UserProperties longList;
    // 65 entries, one over the 64 a list may hold.
    longList.setPhoneNumbers(QStringList(65, QStringLiteral("1")));
    // Shared by the create, rename and clone cases.
    const QString roomNameError = QStringLiteral("The room name is longer than 4096 characters.");
    const QString userFieldError = QStringLiteral("The user field is longer than 4096 characters.");
    // 4,194,305 ASCII characters, one byte over 4,194,304 in UTF-8. The UTF-8 case below uses
    // 1,500,000 euro signs, which are 4,500,000 bytes.
    const QString tooLargeText = QString(4 * 1024 * 1024 + 1, QLatin1Char('t'));
    // Three bytes a character in UTF-8: short in characters, too large in bytes.
    const QString tooLargeInUtf8 = QString(1500 * 1000, QChar(0x20AC));
    struct Case
    {
        const char *name;
        std::shared_ptr<NetworkMessage> request;
        NetworkMessageType answerType;
        QString error;
    };
    // Request ids are taken while the list is built, before any request is sent. Clone and
    // attachment creation report the refusal in a ServerErrorEvent, and the other requests in
    // their own response's error.
    const std::vector<Case> cases{
        {"create a public room", std::make_shared<CreatePublicRoomRequest>(nextRequestId(), QString(4097, QLatin1Char('r'))),
         NetworkMessageType::CreatePublicRoomResponse, roomNameError},
        {"rename a public room",
         std::make_shared<RenamePublicRoomRequest>(nextRequestId(), m_roomId, QString(4097, QLatin1Char('r'))),
         NetworkMessageType::RenamePublicRoomResponse, roomNameError},
        {"clone a public room",
         std::make_shared<ClonePublicRoomRequest>(nextRequestId(), m_roomId, QString(4097, QLatin1Char('r'))),
         NetworkMessageType::ServerErrorEvent, roomNameError},
        {"text message", std::make_shared<CreateTextMessageRequest>(nextRequestId(), m_roomId, 0, TextMessageType::Regular,
                                                                    TextMarkupType::TextPlain, tooLargeText, QByteArray()),
         NetworkMessageType::CreateTextMessageResponse,
         QStringLiteral("The text message with its properties is larger than 4194304 bytes.")},
        {"text message in UTF-8",
         std::make_shared<CreateTextMessageRequest>(nextRequestId(), m_roomId, 0, TextMessageType::Regular,
                                                    TextMarkupType::TextPlain, tooLargeInUtf8, QByteArray()),
         NetworkMessageType::CreateTextMessageResponse,
         QStringLiteral("The text message with its properties is larger than 4194304 bytes.")},
        {"attachment file name",
         std::make_shared<CreateAttachmentRequest>(nextRequestId(), m_roomId, message, QString(1025, QLatin1Char('f')), 1),
         NetworkMessageType::ServerErrorEvent, QStringLiteral("The file name is longer than 1024 characters.")},
        {"reaction", std::make_shared<SetTextMessageUserReactionRequest>(nextRequestId(), message, QString(257, QLatin1Char('x'))),
         NetworkMessageType::SetTextMessageUserReactionResponse,
         QStringLiteral("The reaction is longer than 256 characters.")},
        {"issue assignees", std::make_shared<SetIssueAssigneesRequest>(nextRequestId(), message, FlatSet<qint64>(manyIds)),
         NetworkMessageType::SetIssueAssigneesResponse, QStringLiteral("More than 4096 issue assignees.")},
        {"file checksum",
         std::make_shared<SetAttachmentFileChecksumRequest>(nextRequestId(), attachment.attachmentId(), QByteArray(65, 'c')),
         NetworkMessageType::SetAttachmentFileChecksumResponse,
         QStringLiteral("The file checksum is larger than 64 bytes.")},
        {"user picture",
         std::make_shared<SetUserPictureRequest>(nextRequestId(), kAlice, QByteArray(4 * 1024 * 1024 + 1, 'p'),
                                                 UserPictureProperties()),
         NetworkMessageType::SetUserPictureResponse, QStringLiteral("The user picture is larger than 4194304 bytes.")},
        {"profile field", std::make_shared<SetUserProfileFieldsRequest>(nextRequestId(), kAlice, longProfile),
         NetworkMessageType::SetUserProfileFieldsResponse, userFieldError},
        {"profile list", std::make_shared<SetUserProfileFieldsRequest>(nextRequestId(), kAlice, longList),
         NetworkMessageType::SetUserProfileFieldsResponse,
         QStringLiteral("A user field lists more than 64 entries.")},
    };
    // Snapshot of the room's message ids, used afterwards to show that no refused text was stored.
    const QList<qint64> messagesBefore = m_engine->textMessageEngine()->textMessageIdToLastModifiedMap(m_roomId).keys();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Requests go out one at a time, and each answer is taken before the next request is sent.
        client->send(*c.request);
        if (c.answerType == NetworkMessageType::ServerErrorEvent) {
            // Error events carry the text in explanation(); responses carry it in
            // error().errorText().
            const auto event = client->take<ServerErrorEvent>(c.answerType);
            ASSERT_TRUE(event);
            EXPECT_EQ(event->explanation(), c.error);
        } else {
            const auto response = client->take<Response>(c.answerType);
            ASSERT_TRUE(response);
            EXPECT_EQ(response->error().errorText(), c.error);
        }
    }
    // Nothing was stored: the room name is still "big", no message was added, the attachment list
    // and checksum are unchanged, and no assignee, reaction or job description was kept.
    EXPECT_EQ(m_engine->roomEngine()->findRoomByRoomId(m_roomId).roomName(), QStringLiteral("big"));
    EXPECT_EQ(m_engine->textMessageEngine()->textMessageIdToLastModifiedMap(m_roomId).keys(), messagesBefore);
    EXPECT_EQ(m_engine->attachmentEngine()->selectAttachmentsByTextMessageId(message).attachmentIds(),
              FlatSet<qint64>{attachment.attachmentId()});
    EXPECT_TRUE(m_engine->attachmentEngine()->findAttachmentByAttachmentId(attachment.attachmentId()).fileChecksum().isEmpty());
    const TextMessage stored = storedMessage(message);
    EXPECT_TRUE(stored.properties().issueAssignees().values().isEmpty());
    EXPECT_EQ(stored.properties().textMessageUserReactions(), TextMessageProperties().textMessageUserReactions());
    EXPECT_TRUE(m_engine->userEngine()->findUserByUserId(kAlice).properties().jobDescription().isEmpty());

    // The longest name allowed is stored.
    const QString longestName(4096, QLatin1Char('n'));
    // 4,096 characters, exactly the limit, is accepted with no error text.
    const auto created = client->ask<CreatePublicRoomResponse>(CreatePublicRoomRequest(nextRequestId(), longestName),
                                                              NetworkMessageType::CreatePublicRoomResponse);
    ASSERT_TRUE(created);
    EXPECT_TRUE(created->error().errorText().isEmpty());
    EXPECT_EQ(m_engine->roomEngine()->findRoomByRoomId(created->createdRoomId()).roomName(), longestName);
}

TEST(SegmentedCompression, PiecesJoinIntoOneStreamThatEveryReaderInflates)
{
    struct Case
    {
        const char *name;
        QList<QByteArray> pieces;
    };
    // The cases are: no pieces at all; one 5-byte piece; mixed text, noise, an empty piece and a
    // long run of one byte; and 196,625 bytes of noise. The last is more than one deflate stored
    // block can hold (65,535 bytes), so stored blocks must be chained.
    const std::vector<Case> cases{
        {"no bytes", {}},
        {"one small piece", {QByteArrayLiteral("hello")}},
        {"text, noise, nothing and a long run",
         {randomText(200 * 1000, 16, 3).toUtf8(), randomBytes(100 * 1000, 4), QByteArray(), QByteArray(1000 * 1000, 'x')}},
        {"noise longer than a stored block", {randomBytes(3 * 65536 + 17, 5)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each piece is compressed on its own and joined later.
        SegmentedCompression compression;
        QByteArray plain;
        QList<SegmentedCompression::Piece> pieces;
        for (const QByteArray &bytes : c.pieces) {
            // plain is the concatenation that the joined stream must inflate to.
            plain += bytes;
            pieces.append(compression.compress(bytes));
            // maxPieceSize(n) bounds the deflated size of an n-byte piece, even for noise that
            // grows.
            EXPECT_LE(pieces.last().deflated.size(), SegmentedCompression::maxPieceSize(bytes.size()));
        }
        // qUncompress reads the plain size from 4 bytes ahead of the zlib stream, and begin is
        // handed that size before any piece is appended.
        compression.begin(plain.size());
        for (const SegmentedCompression::Piece &piece : pieces) {
            compression.append(piece);
        }
        const QByteArray form = compression.finish();
        QByteArray inflated;
        // Both the protocol's reader and Qt's qUncompress must inflate the joined form to the same
        // bytes.
        ASSERT_TRUE(MessageArgsCompression::uncompress(form, &inflated));
        EXPECT_EQ(inflated, plain);
        EXPECT_EQ(qUncompress(form), plain);
    }
}

TEST(FrameFittedAnswer, ACompressedAnswerIsWrittenFromItsRecordsAndReadsAsTheAnswerItHolds)
{
    // count messages with ids 1 to count, each text of length characters.
    const auto messages = [](int count, qsizetype length, int alphabetSize) {
        QList<TextMessage> list;
        for (int i = 0; i < count; ++i) {
            list.append(TextMessage(i + 1, 1, 1, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
                                    randomText(length, alphabetSize, quint32(i + 1)), TextMessageProperties(), 1, 1));
        }
        return TextMessageSet(list);
    };
    // Attachments with a 20-byte checksum, small next to the texts; the set below puts 10 on
    // message 1 and 11 and 12 on message 4.
    const auto attachment = [](qint64 attachmentId, qint64 textMessageId) {
        return Attachment(attachmentId, textMessageId, 1, AttachmentState::Initial, QStringLiteral("f.txt"), 1,
                          QByteArray(20, 'c'), AttachmentProperties(), 1, 1);
    };
    // Small records between the large ones: they are compressed with the bytes around them.
    const AttachmentSet attachments({attachment(10, 1), attachment(11, 4), attachment(12, 4)});
    using NearEnd = TextMessageWindow::NearEnd;
    struct Case
    {
        const char *name;
        TextMessageSet messages;
        NearEnd nearEnd;
        // The kept messages, or how many at least.
        QList<qint64> ids;
        qsizetype minCount;
    };
    // 16 letters at 2.5 MB compress to about 5 MB for all four. 64 letters at 3 MB are about 2.25
    // MB each compressed, so three fit, the three lowest ids with LowestIds. 3,000 messages of
    // 5,000 characters make 15 MB, and at least 1,500 of them (7.5 MB) with the highest ids must
    // be kept.
    const std::vector<Case> cases{
        {"compressible: all of them", messages(4, 2500 * 1000, 16), NearEnd::HighestIds, {1, 2, 3, 4}, 4},
        {"three of four fit: the oldest kept", messages(4, 3000 * 1000, 64), NearEnd::LowestIds, {1, 2, 3}, 3},
        // Small records are counted as if they did not compress: about one
        // plain frame of them.
        {"many small messages: the newest kept", messages(3000, 5000, 64), NearEnd::HighestIds, {}, 1500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The window orders the messages from its near end; no comment counts are given.
        const TextMessageWindow window(c.messages, attachments, QMap<qint64, int>(), c.nearEnd);
        const auto build = [&](qsizetype count) -> Response * {
            // The answer for the window's first count messages and their attachments.
            return new LatestTextMessagesInRoomResponse(5, 1, window.textMessages(count), window.attachments(count));
        };
        // records(index) hands the fitter each record's byte form by window position.
        const std::unique_ptr<Response> answer(
            FrameFittedAnswer::buildCompressed(window.size(), build, [&](qsizetype index) { return window.records(index); }));
        const auto &latest = static_cast<const LatestTextMessagesInRoomResponse &>(*answer);
        const QList<qint64> ids = idsOf(latest.textMessages());
        if (!c.ids.isEmpty()) {
            EXPECT_EQ(ids, c.ids);
        }
        ASSERT_GE(ids.size(), c.minCount);
        // The kept messages are the window's first n, those at its near end.
        EXPECT_EQ(ids, idsOf(window.textMessages(ids.size())));
        // Attachments follow the kept messages.
        EXPECT_EQ(latest.attachments().attachments(), window.attachments(ids.size()).attachments());

        // The compressed form that is actually sent must fit the frame.
        const QByteArray sent = answer->toByteArray(true);
        EXPECT_LE(sent.size(), kFrameLimit);
        const std::unique_ptr<NetworkMessage> read(NetworkMessage::createFromByteArray(sent));
        ASSERT_TRUE(read);
        // Read back and written plain, it equals the answer's own plain form, so the compressed
        // writing carries the same answer.
        EXPECT_EQ(read->toByteArray(false), answer->toByteArray(false));
    }
}

// The byte forms a window keeps are shared by its answers; an answer written
// from them must be the answer serialised afresh, for each window answer, also
// where a message and an attachment share an id.
TEST(TextMessageWindow, AnswersWrittenFromTheKeptRecordFormsAreThoseSerialisedAfresh)
{
    // Messages differ only in id and text; 1, 1, 0 and the trailing 1, 2 are the same for all.
    const auto message = [](qint64 id, const QString &text) {
        return TextMessage(id, 1, 1, 0, TextMessageType::Regular, TextMarkupType::TextPlain, text,
                           TextMessageProperties(), 1, 2);
    };
    const auto attachment = [](qint64 attachmentId, qint64 textMessageId) {
        return Attachment(attachmentId, textMessageId, 1, AttachmentState::Initial,
                          QStringLiteral("f%1.txt").arg(attachmentId), 1, QByteArray(20, 'c'), AttachmentProperties(),
                          1, 1);
    };
    // Messages 2, 3 and 5: one of 40,960 characters, one short and one of 100 characters.
    const TextMessageSet messages({message(2, randomText(40 * 1024, 64, 1)), message(3, QStringLiteral("short")),
                                   message(5, randomText(100, 16, 2))});
    // Attachment 3 shares its id with message 3.
    const AttachmentSet attachments({attachment(3, 2), attachment(4, 5), attachment(6, 5)});
    // A comment count for every message, 0 included.
    const QMap<qint64, int> commentCounts{{2, 1}, {3, 0}, {5, 7}};
    // Both near ends, since each orders the window the other way.
    for (const auto nearEnd : {TextMessageWindow::NearEnd::LowestIds, TextMessageWindow::NearEnd::HighestIds}) {
        const TextMessageWindow window(messages, attachments, commentCounts, nearEnd);
        // Every record made once before the answers are written, as a fitting does.
        for (qsizetype i = 0; i < window.size(); ++i) {
            ASSERT_FALSE(window.records(i).isEmpty());
        }
        // Every count from 0, an empty answer, up to the whole window.
        for (qsizetype count = 0; count <= window.size(); ++count) {
            SCOPED_TRACE(count);
            // An answer built with the memo is compared with one built without it, first for the
            // latest answer and then for the page answer; their plain bytes must match.
            const LatestTextMessagesInRoomResponse latest(5, 1, window.textMessages(count), window.attachments(count),
                                                          window.recordMemo());
            const LatestTextMessagesInRoomResponse latestAfresh(5, 1, window.textMessages(count),
                                                                window.attachments(count));
            EXPECT_EQ(latest.toByteArray(false), latestAfresh.toByteArray(false));
            const TextMessagesInRoomResponse page(5, 1, 0, window.textMessages(count), window.attachments(count),
                                                  window.commentCounts(count), window.recordMemo());
            const TextMessagesInRoomResponse pageAfresh(5, 1, 0, window.textMessages(count),
                                                        window.attachments(count), window.commentCounts(count));
            EXPECT_EQ(page.toByteArray(false), pageAfresh.toByteArray(false));
        }
    }
}

// Alice asks for the latest window of four large messages while every pool
// thread is held, so her window waits to be fitted until the pool is released.
void AnswerFrameTest::askForAWindowThatWaits(ProtocolClient *client, HeldThreadPool &pool)
{
    // Every pool thread is blocked first, so the fitting task that follows cannot start.
    ASSERT_TRUE(pool.waitUntilHeld());
    // A latest request from 0 with limit 10, whose fitting goes to the pool.
    client->send(LatestTextMessagesInRoomRequest(nextRequestId(), m_roomId, 0, 10));
    // The client's next request is answered while its window waits.
    ASSERT_TRUE(client->ask<PingResponse>(PingRequest(nextRequestId(), 1, 0), NetworkMessageType::PingResponse));
    // Read off the main thread, the window then takes its share and waits
    // for the held pool.
    ASSERT_TRUE(QTest::qWaitFor([] { return PooledAnswerBudget::takenBytes() > 0; }, kLargeAnswerWaitMs));
    // No answer yet: its fitting is queued behind the held threads.
    EXPECT_FALSE(client->pendingTypes().contains(NetworkMessageType::LatestTextMessagesInRoomResponse));
}

// Plain or compressed, a window of megabytes of text is fitted on the pool.
TEST_F(AnswerFrameTest, AWindowChangedWhileItIsFittedIsAnsweredAsItIsNow)
{
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        // A new room for each mode, so the second pass sees only its own four messages.
        m_roomId =
            createPublicRoom(compressed ? QStringLiteral("compressed") : QStringLiteral("plain"), {kAlice, kBob});
        // Plain, only two of these 3 MB messages fit a frame; compressed, three do.
        const QList<qint64> m = postLargeMessages(64, 3000 * 1000);
        ProtocolClient *client = alice(compressed);
        HeldThreadPool pool;
        ASSERT_NO_FATAL_FAILURE(askForAWindowThatWaits(client, pool));

        // The newest message shrinks and the oldest goes meanwhile.
        TextMessage changed = storedMessage(m.at(3));
        // The change reaches the store while the task waits.
        changed.setText(QStringLiteral("short now"));
        changed.touch(kAlice);
        m_engine->textMessageEngine()->updateTextMessage(changed);
        m_engine->textMessageEngine()->deleteTextMessage(m.at(0));
        // Only now can the fitting run, and it reads the messages as they are at this point.
        pool.release();

        const auto latest = client->take<LatestTextMessagesInRoomResponse>(
            NetworkMessageType::LatestTextMessagesInRoomResponse, kLargeAnswerWaitMs);
        ASSERT_TRUE(latest);
        // With m[0] gone and m[3] shrunk, m[1], m[2] and m[3] take about 6 MB, so both modes
        // answer all three.
        EXPECT_EQ(idsOf(latest->textMessages()), (QList<qint64>{m.at(1), m.at(2), m.at(3)}));
        EXPECT_EQ(latest->textMessages().at(2).text(), QStringLiteral("short now"));
    }
    // After both modes, every budget share has been returned.
    EXPECT_TRUE(QTest::qWaitFor([] { return PooledAnswerBudget::takenBytes() == 0; }, kLargeAnswerWaitMs));
}

// One client's large windows go to the pool one after the other: the second
// is read only once the first is back, so one client never fills the pool
// and its budget alone. Its other requests are answered meanwhile, and
// nothing is left taken once both are answered.
TEST_F(AnswerFrameTest, OneClientsLargeWindowsAreFittedOneAtATime)
{
    // Plain, 3 MB each: two fit a frame.
    const QList<qint64> m = postLargeMessages(64, 3000 * 1000);
    ProtocolClient *client = alice(false);
    HeldThreadPool pool;
    ASSERT_NO_FATAL_FAILURE(askForAWindowThatWaits(client, pool));
    // The share held for one window: at least the 6,000,000 bytes of the two messages it can send.
    const qint64 oneWindow = PooledAnswerBudget::takenBytes();
    EXPECT_GE(oneWindow, 2 * 3000 * 1000);

    const qint32 second = nextRequestId();
    // A page request from 0, sent behind the waiting window.
    client->send(TextMessagesInRoomRequest(second, m_roomId, 0, 0, 10, Direction::Next));
    ASSERT_TRUE(client->ask<PingResponse>(PingRequest(nextRequestId(), 1, 0), NetworkMessageType::PingResponse));
    // The ping was answered but the budget is unchanged, so the second window has not been read
    // yet.
    EXPECT_EQ(PooledAnswerBudget::takenBytes(), oneWindow);
    pool.release();

    const auto latest = client->take<LatestTextMessagesInRoomResponse>(
        NetworkMessageType::LatestTextMessagesInRoomResponse, kLargeAnswerWaitMs);
    ASSERT_TRUE(latest);
    // The latest window holds the newest two, m[2] and m[3].
    EXPECT_EQ(idsOf(latest->textMessages()), m.mid(2));
    const auto page =
        client->take<TextMessagesInRoomResponse>(NetworkMessageType::TextMessagesInRoomResponse, kLargeAnswerWaitMs);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->requestId(), second);
    // The page, read only after the first window was answered, holds the oldest two from 0.
    EXPECT_EQ(idsOf(page->textMessages()), m.mid(0, 2));
    EXPECT_TRUE(QTest::qWaitFor([] { return PooledAnswerBudget::takenBytes() == 0; }, kLargeAnswerWaitMs));
    // No connection is left queued for pooled answers.
    EXPECT_EQ(PooledAnswerLine::connectionCount(), 0);
}

// A window whose answer would pass the budget is not built in place: it
// waits for its share, and is answered with the window as it is when its turn
// comes. Its client's other requests are answered meanwhile.
TEST_F(AnswerFrameTest, AWindowPastTheBudgetWaitsItsTurnAndIsAnsweredAsItIsThen)
{
    const QList<qint64> m = postLargeMessages(64, 3000 * 1000);
    ProtocolClient *client = alice(false);
    // Takes the whole budget, as other answers would, until others.reset() returns it.
    std::shared_ptr<PooledAnswerBudget::Share> others = PooledAnswerBudget::take(PooledAnswerBudget::kMaxBytes);
    ASSERT_TRUE(others);
    client->send(LatestTextMessagesInRoomRequest(nextRequestId(), m_roomId, 0, 10));
    ASSERT_TRUE(client->ask<PingResponse>(PingRequest(nextRequestId(), 1, 0), NetworkMessageType::PingResponse));
    // The window waits for its share of the budget.
    EXPECT_TRUE(QTest::qWaitFor([] { return PooledAnswerBudget::waitingCount() == 1; }, kLargeAnswerWaitMs));
    // No fitting task has been started for it.
    EXPECT_EQ(FrameFittingTask::unfinishedCount(), 0);
    // No answer arrives in the meantime.
    EXPECT_FALSE(client->pendingTypes(200).contains(NetworkMessageType::LatestTextMessagesInRoomResponse));

    // Posted while the window waits; a window read at its turn must include it.
    const qint64 newest = postMessage(kBob, m_roomId, QStringLiteral("meanwhile"));
    // Dropping the held share lets the waiting window take its turn.
    others.reset();
    const auto latest = client->take<LatestTextMessagesInRoomResponse>(
        NetworkMessageType::LatestTextMessagesInRoomResponse, kLargeAnswerWaitMs);
    ASSERT_TRUE(latest);
    // Two large messages and the small new one fit; m[0] and m[1] are cut.
    EXPECT_EQ(idsOf(latest->textMessages()), (QList<qint64>{m.at(2), m.at(3), newest}));
    EXPECT_TRUE(QTest::qWaitFor([] { return PooledAnswerBudget::takenBytes() == 0; }, kLargeAnswerWaitMs));
    // No window is left waiting.
    EXPECT_EQ(PooledAnswerBudget::waitingCount(), 0);
}

// A stop while windows wait for the pool or are fitted there: the tasks not
// begun are taken back, the running ones waited for, and the handlers go with
// the answers posted to them (a leak checker finds nothing left).
TEST_F(AnswerFrameTest, AServerStoppedWhileWindowsAreFittedLeavesNothingBehind)
{
    // Four 3 MB messages, so each window is large enough to go to the pool.
    postLargeMessages(64, 3000 * 1000);
    // The callback gets a plain and a compressed client and sets three windows going before the
    // stop.
    stopWhileAnswersArePooled(
        [this](ProtocolClient *plain, ProtocolClient *compressed) {
            plain->send(LatestTextMessagesInRoomRequest(nextRequestId(), m_roomId, 0, 10));
            compressed->send(TextMessagesInRoomRequest(nextRequestId(), m_roomId, 0, 0, 10, Direction::Next));
            // Behind the plain client's first window.
            plain->send(TextMessagesInRoomRequest(nextRequestId(), m_roomId, 0, 0, 10, Direction::Next));
            // The first window is on the pool, the compressed client's waits
            // for the budget the first one holds, the third for its turn.
            ASSERT_TRUE(QTest::qWaitFor(
                [] {
                    // One fitting task on the pool, one window waiting for budget, and all three
                    // requests still unanswered.
                    return FrameFittingTask::unfinishedCount() == 1 && PooledAnswerBudget::waitingCount() == 1
                        && UnansweredWindowRequests::count() == 3;
                },
                kLargeAnswerWaitMs));
        },
        kLargeAnswerWaitMs);
}

TEST_F(AnswerFrameTest, AWindowMarkedReadWhileItIsCompressedCarriesTheMarks)
{
    const QList<qint64> m = postLargeMessages(64, 3000 * 1000);
    // Compressed, so three of the four messages are sent.
    ProtocolClient *client = alice(true);
    HeldThreadPool pool;
    ASSERT_NO_FATAL_FAILURE(askForAWindowThatWaits(client, pool));

    // kBob marks the newest message read while the window waits.
    m_engine->textMessageEngine()->markTextMessagesAsRead(FlatSet<qint64>(QList<qint64>{m.at(3)}), kBob);
    pool.release();

    const auto latest = client->take<LatestTextMessagesInRoomResponse>(
        NetworkMessageType::LatestTextMessagesInRoomResponse, kLargeAnswerWaitMs);
    ASSERT_TRUE(latest);
    ASSERT_EQ(idsOf(latest->textMessages()), (QList<qint64>{m.at(1), m.at(2), m.at(3)}));
    // The mark is on m[3], third in the answer, and not on m[2].
    EXPECT_TRUE(latest->textMessages().at(2).properties().textMessageReadTimestamps().contains(kBob));
    EXPECT_FALSE(latest->textMessages().at(1).properties().textMessageReadTimestamps().contains(kBob));
}

} // namespace answer_frame_test
