/*
 * Checks the text message DAO's derived reads: the distinct creators in a room, a room's
 * discussion chart, and issue charts built from an IssueFilter. The base fixture adds users and
 * rooms 1 to 4. Its insertIssue helper writes a message of type Issue with status, assignees, type
 * and priority set in its properties. IssueChartTest adds a fixed set of issues plus one regular
 * message and one meeting. A table of named cases then drives one parameterised test per filter,
 * comparing the chart's status-to-ids map and its room, creator and assignee sets.
 */
#include "../message_dao_fixture.h"

#include "persistent_data_entities/discussion_chart/discussion_chart.h"
#include "persistent_data_entities/issue_board/issue_chart.h"
#include "persistent_data_entities/issue_board/issue_filter.h"

#include <gtest/gtest.h>

#include <string>

using namespace storage_test;

namespace {

class TextMessageChartsTest : public MessageDaoTest
{
protected:
    void SetUp() override
    {
        MessageDaoTest::SetUp();
        for (qint64 id = 1; id <= 4; ++id) {
            addUser(id);
            addRoom(id);
        }
    }

    // The issue fields go into the properties before the insert, since the chart query reads them
    // back from the PROPERTIES column.
    void insertIssue(qint64 id, qint64 userId, qint64 roomId, IssueStatus status, const FlatSet<qint64> &assignees,
                     IssueType type = IssueType::Task, TextMessagePriority priority = TextMessagePriority::Normal)
    {
        TextMessage issue = message(id, userId, roomId);
        issue.setTextMessageType(TextMessageType::Issue);
        issue.properties().setIssueStatus(status);
        issue.properties().setIssueAssignees(assignees);
        issue.properties().setIssueType(type);
        issue.properties().setPriority(priority);
        insert(issue);
    }
};

TEST_F(TextMessageChartsTest, CreatorsOfARoomIncludeRepliesAndAreDistinct)
{
    // A room with no messages gives an empty set.
    EXPECT_EQ(m_textMessageDao->selectUserIdsWhoCreatedTextMessagesInRoom(1), FlatSet<qint64>());
    insert(message(1, 3, 1));
    // Message 2 is a reply to 1 and still counts its creator. User 3's two messages give one
    // entry, and the creator of the room 2 message is excluded.
    insert(message(2, 1, 1, 1));
    insert(message(3, 3, 1));
    insert(message(4, 2, 2));
    EXPECT_EQ(m_textMessageDao->selectUserIdsWhoCreatedTextMessagesInRoom(1), (FlatSet<qint64>{1, 3}));
    // constLast is the statement the call just ran.
    EXPECT_EQ(m_trace->statements().constLast(),
              QStringLiteral("SELECT DISTINCT USER_ID FROM TEXT_MESSAGE WHERE ROOM_ID = ? ORDER BY USER_ID ASC"));
}

TEST_F(TextMessageChartsTest, DiscussionChartOfARoom)
{
    // Even an empty room yields a non-null chart that carries the room id.
    const DiscussionChart empty = m_textMessageDao->discussionChartByRoomId(1);
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.roomId(), 1);
    EXPECT_TRUE(empty.topLevelTextMessageIds().values().isEmpty());
    EXPECT_TRUE(empty.parentIdToChildTextMessageIds().isEmpty());
    EXPECT_TRUE(empty.textMessageIdToCreatedUtcMillis().isEmpty());

    // Parent 0 marks a top-level message, so 1 and 3 are top level and 2 and 4 are replies to 1.
    insert(message(1, 1, 1, 0, QString(), 100));
    insert(message(2, 1, 1, 1, QString(), 200));
    insert(message(3, 1, 1, 0, QString(), 300));
    insert(message(4, 1, 1, 1, QString(), 400));
    insert(message(5, 1, 1, 99, QString(), 500)); // its parent has no row
    insert(message(6, 1, 2, 0, QString(), 600));

    const DiscussionChart chart = m_textMessageDao->discussionChartByRoomId(1);
    // Replies are grouped under their parent id even when that parent has no row. Creation times
    // cover every message of room 1, and message 6 in room 2 is left out.
    EXPECT_EQ(chart, DiscussionChart(1, FlatSet<qint64>{1, 3}, {{1, FlatSet<qint64>{2, 4}}, {99, FlatSet<qint64>{5}}},
                                     {{1, 100}, {2, 200}, {3, 300}, {4, 400}, {5, 500}}));
}

TEST_F(TextMessageChartsTest, IssueChartSqlNarrowsByTypeAndRooms)
{
    m_trace->clear();
    // Both statements narrow by the issue type in SQL. An empty room filter adds no clause, and a
    // non-empty one becomes a sorted IN list.
    m_textMessageDao->issueChart(IssueFilter());
    m_textMessageDao->issueChart(IssueFilter({}, FlatSet<qint64>{9, 4}, {}, {}, {}, {}, false));
    EXPECT_EQ(m_trace->statements(),
              (QStringList{"SELECT TEXT_MESSAGE_ID, USER_ID, ROOM_ID, PROPERTIES FROM TEXT_MESSAGE WHERE "
                           "TEXT_MESSAGE_TYPE = 256 ORDER BY TEXT_MESSAGE_ID ASC",
                           "SELECT TEXT_MESSAGE_ID, USER_ID, ROOM_ID, PROPERTIES FROM TEXT_MESSAGE WHERE "
                           "TEXT_MESSAGE_TYPE = 256 AND ROOM_ID IN (4,9)  ORDER BY TEXT_MESSAGE_ID ASC"}));
}

// Issues: 1 (user 1, room 1, Backlog, assignees 2 and 3, Task, Normal),
// 2 (user 2, room 1, Done, no assignees, Bug, High), 3 (user 1, room 2,
// Backlog, assignee 4, Bug, Low), 4 (user 3, room 3, InProgress, no
// assignees); message 5 is a regular one and 6 a meeting in room 1.
class IssueChartTest : public TextMessageChartsTest, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        TextMessageChartsTest::SetUp();
        insertIssue(1, 1, 1, IssueStatus::Backlog, {2, 3});
        insertIssue(2, 2, 1, IssueStatus::Done, {}, IssueType::Bug, TextMessagePriority::High);
        insertIssue(3, 1, 2, IssueStatus::Backlog, {4}, IssueType::Bug, TextMessagePriority::Low);
        insertIssue(4, 3, 3, IssueStatus::InProgress, {});
        insert(message(5, 1, 1));
        TextMessage meeting = message(6, 1, 1);
        meeting.setTextMessageType(TextMessageType::Meeting);
        insert(meeting);
    }
};

// One row of the case table: name becomes the test name suffix, and the remaining fields are the
// expected parts of the chart.
struct IssueChartCase
{
    const char *name;
    IssueFilter filter;
    QHash<IssueStatus, FlatSet<qint64>> byStatus;
    FlatSet<qint64> roomIds;
    FlatSet<qint64> creatorUserIds;
    FlatSet<qint64> assigneeUserIds;
};

const QList<IssueChartCase> &issueChartCases()
{
    // Traced against the issues above: Creator {1} keeps issues 1 and 3, so rooms are {1, 2} and
    // assignees {2, 3, 4}. Assignee {3, 4} keeps the same two issues, and the chart still lists
    // every assignee of the kept issues, 2 included. OnlyUnassigned keeps 2 and 4.
    // AssigneeOrUnassigned {4} keeps 3 plus the unassigned 2 and 4. NothingMatches asks for room
    // 4, which holds no issue. Messages 5 and 6 never count.
    static const QList<IssueChartCase> cases = {
        {"Everything", IssueFilter(),
         {{IssueStatus::Backlog, {1, 3}}, {IssueStatus::Done, {2}}, {IssueStatus::InProgress, {4}}},
         {1, 2, 3}, {1, 2, 3}, {2, 3, 4}},
        {"Creator", IssueFilter({1}, {}, {}, {}, {}, {}, false), {{IssueStatus::Backlog, {1, 3}}}, {1, 2}, {1},
         {2, 3, 4}},
        {"Rooms", IssueFilter({}, {1, 3}, {}, {}, {}, {}, false),
         {{IssueStatus::Backlog, {1}}, {IssueStatus::Done, {2}}, {IssueStatus::InProgress, {4}}},
         {1, 3}, {1, 2, 3}, {2, 3}},
        {"Assignee", IssueFilter({}, {}, {3, 4}, {}, {}, {}, false), {{IssueStatus::Backlog, {1, 3}}}, {1, 2},
         {1}, {2, 3, 4}},
        {"OnlyUnassigned", IssueFilter({}, {}, {}, {}, {}, {}, true),
         {{IssueStatus::Done, {2}}, {IssueStatus::InProgress, {4}}}, {1, 3}, {2, 3}, {}},
        {"AssigneeOrUnassigned", IssueFilter({}, {}, {4}, {}, {}, {}, true),
         {{IssueStatus::Done, {2}}, {IssueStatus::Backlog, {3}}, {IssueStatus::InProgress, {4}}},
         {1, 2, 3}, {1, 2, 3}, {4}},
        {"Type", IssueFilter({}, {}, {}, {IssueType::Bug}, {}, {}, false),
         {{IssueStatus::Done, {2}}, {IssueStatus::Backlog, {3}}}, {1, 2}, {1, 2}, {4}},
        {"Status", IssueFilter({}, {}, {}, {}, {IssueStatus::Done, IssueStatus::InProgress}, {}, false),
         {{IssueStatus::Done, {2}}, {IssueStatus::InProgress, {4}}}, {1, 3}, {2, 3}, {}},
        {"Priority", IssueFilter({}, {}, {}, {}, {}, {TextMessagePriority::Low}, false),
         {{IssueStatus::Backlog, {3}}}, {2}, {1}, {4}},
        {"NothingMatches", IssueFilter({}, {4}, {}, {}, {}, {}, false), {}, {}, {}, {}},
    };
    return cases;
}

TEST_P(IssueChartTest, ChartOfTheIssuesThatPassTheFilter)
{
    // GetParam is an index into the static case table.
    const IssueChartCase &c = issueChartCases().at(GetParam());
    const IssueChart chart = m_textMessageDao->issueChart(c.filter);
    EXPECT_EQ(chart.issueStatusToIssueIds(), c.byStatus);
    EXPECT_EQ(chart.roomIds(), c.roomIds);
    EXPECT_EQ(chart.creatorUserIds(), c.creatorUserIds);
    EXPECT_EQ(chart.assigneeUserIds(), c.assigneeUserIds);
}

// The range covers every index of the table, and the name generator reuses each case's name.
INSTANTIATE_TEST_SUITE_P(Filters, IssueChartTest, testing::Range(0, int(issueChartCases().size())),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::string(issueChartCases().at(info.param).name);
                         });

} // namespace
