/*
 * Exercises the handlers that change text messages, and two synchronisation queries, in a public
 * room shared by alice and bob, both logged in over the protocol. Most edits start from
 * messageReadByBoth, so a test can tell whether a change reset the read marks to the editor alone
 * or kept them. Requests go either over a client's connection, through askAlice or ask, or through
 * runDirect, which runs a handler in process as a given user. runDirect is used where the handler
 * itself must answer, as for requests the binary protocol or permission rules would not pass
 * along. After each request the stored message is read back with storedMessage and its fields,
 * times and read marks are compared.
 */
#include "log_capture.h"
#include "room_message_test_support.h"

#include "client_server_protocol/synchronisation/text_message_id_to_last_modified_request.h"
#include "client_server_protocol/synchronisation/text_message_id_to_last_modified_response.h"
#include "client_server_protocol/synchronisation/text_message_summary_checksums_request.h"
#include "client_server_protocol/synchronisation/text_message_summary_checksums_response.h"
#include "client_server_protocol/text_message/broadcast_text_message_request.h"
#include "client_server_protocol/text_message/create_text_message_request.h"
#include "client_server_protocol/text_message/create_text_message_response.h"
#include "client_server_protocol/text_message/delete_text_message_request.h"
#include "client_server_protocol/text_message/set_issue_assignees_request.h"
#include "client_server_protocol/text_message/set_issue_status_request.h"
#include "client_server_protocol/text_message/set_issue_type_request.h"
#include "client_server_protocol/text_message/set_meeting_date_time_duration_request.h"
#include "client_server_protocol/text_message/set_text_message_priority_request.h"
#include "client_server_protocol/text_message/set_text_message_type_request.h"
#include "client_server_protocol/text_message/set_text_message_user_reaction_request.h"
#include "client_server_protocol/text_message/set_text_messages_read_timestamps_request.h"
#include "client_server_protocol/text_message/update_text_message_request.h"
#include "client_server_protocol/text_message/update_text_message_response.h"

#include <functional>

namespace text_message_request_handlers_test {

using namespace client_server_protocol;
using processor_test::ProtocolClient;

// The lowest read time the tests expect to be stored: a zero stamp is raised to it, and
// messageReadByBoth places bob's mark 1000 above it.
constexpr qint64 kEarliestReadTime = 1658610000000;

class TextMessageRequestHandlersTest : public room_message_test::RoomMessageFixture
{
protected:
    void SetUp() override
    {
        RoomMessageFixture::SetUp();
        m_roomId = createPublicRoom(QStringLiteral("general"), {kAlice, kBob});
        m_alice = loggedIn(QStringLiteral("alice"));
        m_bob = loggedIn(QStringLiteral("bob"));
    }

    // A message by alice that bob has read too.
    qint64 messageReadByBoth(const TextMessageProperties &properties = TextMessageProperties())
    {
        // Posting as kAlice leaves alice's own read mark, so once bob's mark is set the ids read
        // alice, then bob.
        const qint64 id = postMessage(kAlice, m_roomId, QStringLiteral("hello"), 0, properties);
        m_engine->textMessageEngine()->setTextMessagesReadTimestamps(kBob, {{id, kEarliestReadTime + 1000}});
        EXPECT_EQ(storedMessage(id).properties().textMessageReadTimestamps().userIds(), QList<qint64>({kAlice, kBob}));
        return id;
    }

    // Sends the request over alice's connection and gives the error of the answer.
    ResponseError askAlice(const NetworkMessage &request, NetworkMessageType responseType)
    {
        // Taken as a plain Response, since only its error is needed.
        const std::unique_ptr<Response> response = m_alice->ask<Response>(request, responseType);
        EXPECT_TRUE(response) << request.type().name().toStdString();
        // With no answer, a ResponseError carrying the text "no answer" is returned, after the
        // EXPECT above has already recorded the failure.
        return response ? response->error() : ResponseError(QStringLiteral("no answer"));
    }

    qint64 m_roomId = 0;
    ProtocolClient *m_alice = nullptr;
    ProtocolClient *m_bob = nullptr;
};

TEST_F(TextMessageRequestHandlersTest, EditsLeaveOnlyTheEditorInTheReadMarksAndReactionsKeepThemAll)
{
    struct Case
    {
        const char *name;
        // Builds the request from a request id and a message id, so each case can run on a fresh
        // message.
        std::function<std::unique_ptr<Request>(qint32 requestId, qint64 id)> request;
        std::function<void(const TextMessage &)> expectChanged;
        // True only for the reaction case: adding a reaction leaves every read mark as it was.
        bool keepsReadMarks;
    };
    const DateTimeDuration meeting(1700000000000, 3600000);
    const std::vector<Case> cases{
        {"SetIssueAssignees",
         [](qint32 r, qint64 id) { return std::make_unique<SetIssueAssigneesRequest>(r, id, FlatSet<qint64>{3, 2}); },
         [](const TextMessage &m) { EXPECT_EQ(m.properties().issueAssignees(), FlatSet<qint64>({2, 3})); }, false},
        {"SetIssueType", [](qint32 r, qint64 id) { return std::make_unique<SetIssueTypeRequest>(r, id, IssueType::Bug); },
         [](const TextMessage &m) { EXPECT_EQ(m.properties().issueType(), IssueType::Bug); }, false},
        {"SetIssueStatus",
         [](qint32 r, qint64 id) { return std::make_unique<SetIssueStatusRequest>(r, id, IssueStatus::InProgress); },
         [](const TextMessage &m) { EXPECT_EQ(m.properties().issueStatus(), IssueStatus::InProgress); }, false},
        {"SetTextMessagePriority",
         [](qint32 r, qint64 id) { return std::make_unique<SetTextMessagePriorityRequest>(r, id, TextMessagePriority::High); },
         [](const TextMessage &m) { EXPECT_EQ(m.properties().priority(), TextMessagePriority::High); }, false},
        {"SetMeetingDateTimeDuration",
         [meeting](qint32 r, qint64 id) { return std::make_unique<SetMeetingDateTimeDurationRequest>(r, id, meeting); },
         [meeting](const TextMessage &m) { EXPECT_EQ(m.properties().dateTimeDuration(), meeting); }, false},
        {"UpdateTextMessage",
         [](qint32 r, qint64 id) {
             return std::make_unique<UpdateTextMessageRequest>(r, id, TextMessageType::Regular, TextMarkupType::TextHtml,
                                                               QStringLiteral("<b>edited</b>"),
                                                               TextMessageProperties().toByteArray());
         },
         [](const TextMessage &m) {
             EXPECT_EQ(m.text(), QStringLiteral("<b>edited</b>"));
             EXPECT_EQ(m.textMarkupType(), TextMarkupType::TextHtml);
         },
         false},
        {"SetTextMessageUserReaction",
         [](qint32 r, qint64 id) {
             return std::make_unique<SetTextMessageUserReactionRequest>(r, id, QStringLiteral("\U0001F44D"));
         },
         [](const TextMessage &m) { EXPECT_FALSE(m.properties().textMessageUserReactions().isEmpty()); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new message per case, so one case's edit cannot affect the next one's read marks.
        const qint64 id = messageReadByBoth();
        const TextMessage before = storedMessage(id);
        // Taken before the request, so the stored last-modified time can be checked to be no
        // earlier.
        const qint64 sentAt = QDateTime::currentMSecsSinceEpoch();
        const std::unique_ptr<Request> request = c.request(nextRequestId(), id);
        // The response type is taken as the request's type plus one; every request in the cases
        // relies on this numbering.
        const ResponseError error = askAlice(*request, NetworkMessageType(request->type().toInt() + 1));
        EXPECT_EQ(error.errorCode(), ResponseErrorCode::NoError) << error.errorText().toStdString();
        const TextMessage after = storedMessage(id);
        c.expectChanged(after);
        EXPECT_GE(after.lastModifiedUtcMillis(), sentAt);
        const TextMessageReadTimestamps &marks = after.properties().textMessageReadTimestamps();
        if (c.keepsReadMarks) {
            EXPECT_EQ(marks, before.properties().textMessageReadTimestamps());
        } else {
            // Every other edit resets the marks to the editor alone, stamped with the message's
            // new last-modified time.
            EXPECT_EQ(marks.userIds(), QList<qint64>({kAlice}));
            EXPECT_EQ(marks.value(kAlice), after.lastModifiedUtcMillis());
        }
    }
}

TEST_F(TextMessageRequestHandlersTest, SetTextMessageTypeFillsInTheIssueOrTheMeeting)
{
    // Every case starts with bob as assignee and a meeting at a fixed time, so the changes a type
    // switch makes stand out.
    TextMessageProperties issueWithMeeting;
    issueWithMeeting.setIssueAssignees(FlatSet<qint64>{kBob});
    issueWithMeeting.setDateTimeDuration(DateTimeDuration(1600000000000, 60000));
    struct Case
    {
        TextMessageType type;
        FlatSet<qint64> assignees;
        bool meetingStartsNow;
    };
    // Switching to Issue replaces the assignees with the requester and keeps the old meeting.
    // Switching to Meeting restarts the meeting at the request time with a 1800000 duration and
    // keeps bob. Regular changes neither.
    for (const Case &c : {Case{TextMessageType::Issue, FlatSet<qint64>{kAlice}, false},
                          Case{TextMessageType::Meeting, FlatSet<qint64>{kBob}, true},
                          Case{TextMessageType::Regular, FlatSet<qint64>{kBob}, false}}) {
        SCOPED_TRACE(c.type.name().toStdString());
        const qint64 id = postMessage(kAlice, m_roomId, QStringLiteral("plan"), 0, issueWithMeeting);
        const qint64 sentAt = QDateTime::currentMSecsSinceEpoch();
        // Back to Regular is for the permission rules to judge; the handler is run directly.
        const SetTextMessageTypeRequest request(nextRequestId(), id, c.type);
        const ResponseError error = c.type == TextMessageType::Regular
                                        ? runDirect(request, kAlice)->error()
                                        : askAlice(request, NetworkMessageType::SetTextMessageTypeResponse);
        EXPECT_EQ(error.errorCode(), ResponseErrorCode::NoError) << error.errorText().toStdString();
        const TextMessage after = storedMessage(id);
        EXPECT_EQ(after.textMessageType(), c.type);
        EXPECT_EQ(after.properties().issueAssignees(), c.assignees);
        const DateTimeDuration meeting = after.properties().dateTimeDuration();
        if (c.meetingStartsNow) {
            // The meeting start must fall between just before the request and just after the
            // answer.
            EXPECT_GE(meeting.dateTimeUtcMillis(), sentAt);
            EXPECT_LE(meeting.dateTimeUtcMillis(), QDateTime::currentMSecsSinceEpoch());
            EXPECT_EQ(meeting.durationMillis(), 1800000);
        } else {
            EXPECT_EQ(meeting, DateTimeDuration(1600000000000, 60000));
        }
    }
}

TEST_F(TextMessageRequestHandlersTest, UpdateTextMessageKeepsTheStoredReactionsAndAnswersTheId)
{
    const qint64 id = messageReadByBoth();
    // Stores alice's reaction first, so there is a stored reaction set for the update to keep.
    ASSERT_TRUE(askAlice(SetTextMessageUserReactionRequest(nextRequestId(), id, QStringLiteral("ok")),
                         NetworkMessageType::SetTextMessageUserReactionResponse)
                    .errorCode() == ResponseErrorCode::NoError);
    const TextMessageUserReactions storedReactions = storedMessage(id).properties().textMessageUserReactions();
    ASSERT_FALSE(storedReactions.isEmpty());

    // The client's properties bring other reactions and read marks: neither is taken.
    TextMessageProperties given;
    given.setPriority(TextMessagePriority::Critical);
    given.setRepliedToTextMessageId(77);
    given.textMessageUserReactions().setUserReaction(kBob, QStringLiteral("no"));
    given.textMessageReadTimestamps().insert(kBob, kEarliestReadTime);
    const auto response = m_alice->ask<UpdateTextMessageResponse>(
        UpdateTextMessageRequest(nextRequestId(), id, TextMessageType::Regular, TextMarkupType::TextPlain,
                                 QStringLiteral("edited"), given.toByteArray()),
        NetworkMessageType::UpdateTextMessageResponse);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->error().errorCode() == ResponseErrorCode::NoError);
    EXPECT_EQ(response->updatedTextMessageId(), id);
    const TextMessage after = storedMessage(id);
    EXPECT_EQ(after.text(), QStringLiteral("edited"));
    EXPECT_EQ(after.properties().priority(), TextMessagePriority::Critical);
    EXPECT_EQ(after.properties().repliedToTextMessageId(), 77);
    EXPECT_EQ(after.properties().textMessageUserReactions(), storedReactions);
    EXPECT_EQ(after.properties().textMessageReadTimestamps().userIds(), QList<qint64>({kAlice}));
    // An edit sets lastEditedUtcMillis to the same value as the message's last-modified time.
    EXPECT_EQ(after.properties().lastEditedUtcMillis(), after.lastModifiedUtcMillis());
}

TEST_F(TextMessageRequestHandlersTest, EditsOfAnUnknownMessageAnswerNotFoundAndChangeNothing)
{
    const qint64 unknownId = 9999;
    const QString notFound = QStringLiteral("TextMessage not found by textMessageId=9999.");
    // One request of each edit type, each with its own request id and each aimed at id 9999.
    const std::vector<std::shared_ptr<Request>> requests{
        std::make_shared<SetIssueAssigneesRequest>(1, unknownId, FlatSet<qint64>{kAlice}),
        std::make_shared<SetIssueTypeRequest>(2, unknownId, IssueType::Task),
        std::make_shared<SetIssueStatusRequest>(3, unknownId, IssueStatus::ToDo),
        std::make_shared<SetTextMessagePriorityRequest>(4, unknownId, TextMessagePriority::High),
        std::make_shared<SetTextMessageTypeRequest>(5, unknownId, TextMessageType::Issue),
        std::make_shared<SetMeetingDateTimeDurationRequest>(6, unknownId, DateTimeDuration()),
        std::make_shared<SetTextMessageUserReactionRequest>(7, unknownId, QStringLiteral("x")),
        std::make_shared<UpdateTextMessageRequest>(8, unknownId, TextMessageType::Regular, TextMarkupType::TextPlain,
                                                   QStringLiteral("x"), QByteArray()),
    };
    const qint64 countBefore = m_engine->textMessageEngine()->textMessageCount();
    for (const auto &request : requests) {
        SCOPED_TRACE(request->type().name().toStdString());
        // Run directly as kAlice, so the answer is the handler's own.
        const std::unique_ptr<Response> response = runDirect(*request, kAlice);
        ASSERT_TRUE(response);
        // The answer echoes the request id even on failure.
        EXPECT_EQ(response->requestId(), request->requestId());
        EXPECT_EQ(response->error().errorText(), notFound);
        EXPECT_EQ(response->error().errorCode(), ResponseErrorCode::CommonError);
        if (request->type() == NetworkMessageType::UpdateTextMessageRequest) {
            // Update answers -1 as the updated id when the message is not found.
            EXPECT_EQ(static_cast<UpdateTextMessageResponse *>(response.get())->updatedTextMessageId(), -1);
        }
    }
    // Nothing was created along the way.
    EXPECT_EQ(m_engine->textMessageEngine()->textMessageCount(), countBefore);
}

TEST_F(TextMessageRequestHandlersTest, ReadTimestampsAreKeptBetweenTheEarliestTimeAndNow)
{
    struct Case
    {
        const char *name;
        int messageCount;
        // Offsets from now for "now-relative" stamps are marked by nowRelative.
        QList<qint64> stamps;
        bool nowRelative;
        // The stored read time of bob per message: -1 now, 0 none.
        QList<qint64> expected;
        bool isError;
    };
    // No stamps marks every message read at the request time, and 0 is raised to
    // kEarliestReadTime. A stamp in range is stored as given, and one an hour ahead is lowered to
    // now. One stamp for two messages is an error, and bob gets no mark at all.
    const std::vector<Case> cases{
        {"no stamps: all read now", 2, {}, false, {-1, -1}, false},
        {"zero raised to the earliest time", 1, {0}, false, {kEarliestReadTime}, false},
        {"a time in range kept", 1, {kEarliestReadTime + 5}, false, {kEarliestReadTime + 5}, false},
        {"an hour ahead lowered to now", 1, {3600000}, true, {-1}, false},
        {"lists of different lengths", 2, {kEarliestReadTime + 5}, false, {0, 0}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<qint64> ids;
        for (int i = 0; i < c.messageCount; ++i) {
            ids.append(postMessage(kAlice, m_roomId, QStringLiteral("m")));
        }
        QList<qint64> stamps = c.stamps;
        const qint64 sentAt = QDateTime::currentMSecsSinceEpoch();
        if (c.nowRelative) {
            for (qint64 &stamp : stamps) {
                // Turns the offset into an absolute time: 3600000 after sentAt.
                stamp += sentAt;
            }
        }
        // Lists of different lengths cannot travel in the binary protocol (its
        // reader refuses them); the web API builds such a request itself.
        const SetTextMessagesReadTimestampsRequest request(nextRequestId(), ids, stamps);
        const std::unique_ptr<Response> response =
            c.isError ? runDirect(request, kBob)
                      : m_bob->ask<Response>(request, NetworkMessageType::SetTextMessagesReadTimestampsResponse);
        ASSERT_TRUE(response);
        // Only the case with lists of different lengths answers an error.
        EXPECT_EQ(response->error().errorCode() == ResponseErrorCode::NoError, !c.isError);
        // Together with sentAt this brackets every stamp the handler set to now.
        const qint64 answeredAt = QDateTime::currentMSecsSinceEpoch();
        for (int i = 0; i < ids.size(); ++i) {
            const TextMessageReadTimestamps marks = storedMessage(ids.at(i)).properties().textMessageReadTimestamps();
            if (c.expected.at(i) == 0) {
                EXPECT_FALSE(marks.contains(kBob));
            } else if (c.expected.at(i) == -1) {
                EXPECT_GE(marks.value(kBob), sentAt);
                EXPECT_LE(marks.value(kBob), answeredAt);
            } else {
                EXPECT_EQ(marks.value(kBob), c.expected.at(i));
            }
        }
    }
}

TEST_F(TextMessageRequestHandlersTest, CreateAndDeleteTextMessage)
{
    TextMessageProperties properties;
    properties.setPriority(TextMessagePriority::High);
    // Sent by bob with High priority; the stored message must carry bob as author and keep that
    // priority.
    const auto created = m_bob->ask<CreateTextMessageResponse>(
        CreateTextMessageRequest(nextRequestId(), m_roomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
                                 QStringLiteral("hi all"), properties.toByteArray()),
        NetworkMessageType::CreateTextMessageResponse);
    ASSERT_TRUE(created);
    EXPECT_TRUE(created->error().errorCode() == ResponseErrorCode::NoError);
    const TextMessage stored = storedMessage(created->createdTextMessageId());
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.userId(), kBob);
    EXPECT_EQ(stored.roomId(), m_roomId);
    EXPECT_EQ(stored.text(), QStringLiteral("hi all"));
    EXPECT_EQ(stored.properties().priority(), TextMessagePriority::High);
    // A new message carries a read mark for its author only.
    EXPECT_EQ(stored.properties().textMessageReadTimestamps().userIds(), QList<qint64>({kBob}));

    const auto deleted = m_bob->ask<Response>(DeleteTextMessageRequest(nextRequestId(), stored.textMessageId()),
                                              NetworkMessageType::DeleteTextMessageResponse);
    ASSERT_TRUE(deleted);
    EXPECT_TRUE(deleted->error().errorCode() == ResponseErrorCode::NoError) << deleted->error().errorText().toStdString();
    // Once deleted, the message loads as null.
    EXPECT_TRUE(storedMessage(stored.textMessageId()).isNull());
}

// Web clients send no properties at all: the message gets the defaults, and
// no absent field is reported as an unexpected value.
TEST_F(TextMessageRequestHandlersTest, EmptyPropertiesGiveTheDefaultsQuietly)
{
    LogCapture log;
    const auto created = m_bob->ask<CreateTextMessageResponse>(
        CreateTextMessageRequest(nextRequestId(), m_roomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
                                 QStringLiteral("from the web"), QByteArray()),
        NetworkMessageType::CreateTextMessageResponse);
    ASSERT_TRUE(created);
    const TextMessage stored = storedMessage(created->createdTextMessageId());
    ASSERT_FALSE(stored.isNull());
    // Without properties, the stored values are Normal priority, Task type and Backlog status.
    EXPECT_EQ(stored.properties().priority(), TextMessagePriority::Normal);
    EXPECT_EQ(stored.properties().issueType(), IssueType::Task);
    EXPECT_EQ(stored.properties().issueStatus(), IssueStatus::Backlog);
    // No "Unexpected value" warning may be logged while empty properties are read.
    EXPECT_FALSE(log.contains(QStringLiteral("Unexpected value")));
}

TEST_F(TextMessageRequestHandlersTest, SynchronisationQueriesCoverTheRequestersRooms)
{
    const qint64 first = postMessage(kAlice, m_roomId, QStringLiteral("one"));
    const qint64 second = postMessage(kBob, m_roomId, QStringLiteral("two"));
    postMessage(kBob, m_roomId, QStringLiteral("three"));
    // A room of bob and carol only, with no messages, which alice must not see.
    const qint64 otherRoomId = createPublicRoom(QStringLiteral("other"), {kBob, kCarol});

    const auto checksums = m_alice->ask<TextMessageSummaryChecksumsResponse>(
        TextMessageSummaryChecksumsRequest(nextRequestId(), 10), NetworkMessageType::TextMessageSummaryChecksumsResponse);
    ASSERT_TRUE(checksums);
    EXPECT_EQ(checksums->roomIdToChecksumMap().keys(), QList<qint64>({m_roomId}));
    EXPECT_EQ(checksums->roomIdToChecksumMap().value(m_roomId),
              m_engine->textMessageEngine()->textMessageSummaryChecksum(m_roomId, 10));
    const auto bobs = m_bob->ask<TextMessageSummaryChecksumsResponse>(
        TextMessageSummaryChecksumsRequest(nextRequestId(), 10), NetworkMessageType::TextMessageSummaryChecksumsResponse);
    ASSERT_TRUE(bobs);
    // Bob is in both rooms, so both appear, the empty one included.
    EXPECT_EQ(bobs->roomIdToChecksumMap().keys(), QList<qint64>({m_roomId, otherRoomId}));

    // A user in no room gets an empty map and no error.
    ProtocolClient *dave = loggedIn(QStringLiteral("dave"));
    const auto none = dave->ask<TextMessageSummaryChecksumsResponse>(
        TextMessageSummaryChecksumsRequest(nextRequestId(), 10), NetworkMessageType::TextMessageSummaryChecksumsResponse);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->error().errorCode() == ResponseErrorCode::NoError);
    EXPECT_TRUE(none->roomIdToChecksumMap().isEmpty());

    // The range spans the first two messages; the third, posted after second, lies outside it, so
    // the map has two entries.
    const EntityIdRange range(first, second);
    const auto map = m_alice->ask<TextMessageIdToLastModifiedResponse>(
        TextMessageIdToLastModifiedRequest(nextRequestId(), m_roomId, range),
        NetworkMessageType::TextMessageIdToLastModifiedResponse);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->roomId(), m_roomId);
    EXPECT_EQ(map->requestedTextMessageIdRange().toString(), range.toString());
    EXPECT_EQ(map->textMessageIdToLastModifiedMap(),
              m_engine->textMessageEngine()->textMessageIdToLastModifiedMap(m_roomId, range));
    EXPECT_EQ(map->textMessageIdToLastModifiedMap().size(), 2);
}

TEST_F(TextMessageRequestHandlersTest, BroadcastIsRefusedAndSendsNothing)
{
    const qint64 countBefore = m_engine->textMessageEngine()->textMessageCount();
    const std::unique_ptr<Response> response =
        runDirect(BroadcastTextMessageRequest(nextRequestId(), TextMessageBroadcastRecipients(), TextMessageType::Regular,
                                              TextMarkupType::TextPlain, QStringLiteral("to all"), QByteArray()),
                  kAlice);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->type(), NetworkMessageType::BroadcastTextMessageResponse);
    EXPECT_FALSE(response->error().errorCode() == ResponseErrorCode::NoError);
    EXPECT_EQ(m_engine->textMessageEngine()->textMessageCount(), countBefore);
    // Bob's connection must not receive a creation event for the refused broadcast.
    EXPECT_FALSE(m_bob->pendingTypes(100).contains(NetworkMessageType::TextMessageCreatedEvent));
}

} // namespace text_message_request_handlers_test
