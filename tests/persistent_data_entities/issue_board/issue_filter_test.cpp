/*
 * Tests IssueFilter's matching of an issue by creator, room, assignees, type, status and priority,
 * its equality and hashing, and IssueChart's accessors and debug text. Helpers build issue
 * properties and filters, so each case names only the fields it varies. The filter constructor
 * takes creator ids, room ids, assignee ids, types, statuses, priorities and the flag for issues
 * without assignees, in that order. matches takes a creator id, a room id and the issue's
 * properties.
 */
#include "persistent_data_entities/issue_board/issue_chart.h"
#include "persistent_data_entities/issue_board/issue_filter.h"
#include "persistent_data_entities/text_message/text_message_properties.h"

#include <QtCore/QHash>

#include <gtest/gtest.h>

namespace {

TextMessageProperties issue(const FlatSet<qint64> &assignees, IssueType type = IssueType::Task,
                            IssueStatus status = IssueStatus::ToDo,
                            TextMessagePriority priority = TextMessagePriority::Normal)
{
    TextMessageProperties properties;
    properties.setIssueAssignees(assignees);
    properties.setIssueType(type);
    properties.setIssueStatus(status);
    properties.setPriority(priority);
    return properties;
}

IssueFilter assigneeFilter(const FlatSet<qint64> &assignees, bool includeWithoutAssignees)
{
    // Every set but the assignees is empty, so only the assignee rule can reject an issue.
    return IssueFilter({}, {}, assignees, {}, {}, {}, includeWithoutAssignees);
}

} // namespace

TEST(IssueFilter, AssigneeRuleTruthTable)
{
    struct Case
    {
        bool includeWithoutAssignees;
        FlatSet<qint64> filterAssignees;
        FlatSet<qint64> issueAssignees;
        bool passes;
    };
    // Without the flag, an empty filter set passes every issue, while a non-empty one needs at
    // least one shared assignee, so {4} against {3, 4} passes. With the flag, unassigned issues
    // also pass. When the filter set is empty and the flag is on, only unassigned issues pass, so
    // {3} fails.
    const QList<Case> cases{
        {false, {}, {}, true},
        {false, {}, {3}, true},
        {false, {4}, {}, false},
        {false, {4}, {3, 4}, true},
        {false, {4}, {3}, false},
        {true, {}, {}, true},
        {true, {}, {3}, false},
        {true, {4}, {}, true},
        {true, {4}, {4}, true},
        {true, {4}, {3}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.includeWithoutAssignees << ", filter "
                                        << c.filterAssignees.values().size() << " assignees, issue "
                                        << c.issueAssignees.values().size() << " assignees");
        // Creator 1 and room 1 are arbitrary, since the creator and room sets are empty.
        EXPECT_EQ(assigneeFilter(c.filterAssignees, c.includeWithoutAssignees)
                      .matches(1, 1, issue(c.issueAssignees)),
                  c.passes);
    }
}

TEST(IssueFilter, CreatorRoomAndEnumerationSets)
{
    // The creator and the room must both be in their sets: creator 8 or room 22 alone is enough to
    // reject.
    const IssueFilter byCreatorAndRoom({7}, {20, 21}, {}, {}, {}, {}, false);
    EXPECT_TRUE(byCreatorAndRoom.matches(7, 21, issue({})));
    EXPECT_FALSE(byCreatorAndRoom.matches(8, 21, issue({})));
    EXPECT_FALSE(byCreatorAndRoom.matches(7, 22, issue({})));

    const IssueFilter done({}, {}, {}, {}, {IssueStatus::Done}, {}, false);
    EXPECT_FALSE(done.matches(1, 1, issue({}, IssueType::Task, IssueStatus::ToDo)));
    EXPECT_TRUE(done.matches(1, 1, issue({}, IssueType::Task, IssueStatus::Done)));

    const IssueFilter bugs({}, {}, {}, {IssueType::Bug, IssueType::Epic}, {}, {}, false);
    EXPECT_TRUE(bugs.matches(1, 1, issue({}, IssueType::Epic)));
    EXPECT_FALSE(bugs.matches(1, 1, issue({}, IssueType::Story)));

    const IssueFilter urgent({}, {}, {}, {}, {}, {TextMessagePriority::Blocker, TextMessagePriority::Critical}, false);
    EXPECT_TRUE(urgent.matches(1, 1, issue({}, IssueType::Task, IssueStatus::ToDo, TextMessagePriority::Blocker)));
    EXPECT_FALSE(urgent.matches(1, 1, issue({}, IssueType::Task, IssueStatus::ToDo, TextMessagePriority::Low)));

    // A default filter lets everything through, even an issue assigned to 9 with a negative
    // creator and room 0, so it behaves as all sets empty with the flag off.
    const IssueFilter everything;
    EXPECT_TRUE(everything.matches(-5, 0, issue({9}, IssueType::MergeRequest, IssueStatus::Declined,
                                                TextMessagePriority::Trivial)));
}

TEST(IssueFilter, EqualFiltersAreEqualAndHashEqually)
{
    const IssueFilter a({3, 1}, {5}, {2}, {IssueType::Bug}, {IssueStatus::Done, IssueStatus::ToDo},
                        {TextMessagePriority::High}, true);
    // b lists the same values in other orders and with a repeated 3. Because the sets sort and
    // drop duplicates, a and b must compare equal and hash alike under seeds 0 and 99.
    const IssueFilter b({1, 3, 3}, {5}, {2}, {IssueType::Bug}, {IssueStatus::ToDo, IssueStatus::Done},
                        {TextMessagePriority::High}, true);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a, 0), qHash(b, 0));
    EXPECT_EQ(qHash(a, 99), qHash(b, 99));

    const QList<IssueFilter> others{
        IssueFilter({3, 1}, {5}, {2}, {IssueType::Bug}, {IssueStatus::Done, IssueStatus::ToDo},
                    {TextMessagePriority::High}, false),
        IssueFilter({3}, {5}, {2}, {IssueType::Bug}, {IssueStatus::Done, IssueStatus::ToDo},
                    {TextMessagePriority::High}, true),
        IssueFilter({3, 1}, {5}, {2}, {IssueType::Epic}, {IssueStatus::Done, IssueStatus::ToDo},
                    {TextMessagePriority::High}, true),
        // The same ids in a neighbouring set.
        IssueFilter({3, 1, 5}, {}, {2}, {IssueType::Bug}, {IssueStatus::Done, IssueStatus::ToDo},
                    {TextMessagePriority::High}, true),
    };
    // Each filter differs from a in one respect: the flag, one creator fewer, the type, or id 5
    // moved from the room set to the creator set, which a hash over all ids pooled together would
    // not tell apart.
    for (const IssueFilter &other : others) {
        EXPECT_FALSE(other == a);
        // Distinct hashes are required for these particular inputs; the test fixes them even
        // though hashes in general may collide.
        EXPECT_NE(qHash(other, 0), qHash(a, 0));
    }

    // The filter works as a QHash key: b finds the value stored under a, and a filter differing
    // only in the flag finds nothing and gets the default -1.
    QHash<IssueFilter, int> cache;
    cache.insert(a, 1);
    EXPECT_EQ(cache.value(b), 1);
    EXPECT_EQ(cache.value(others.first(), -1), -1);
}

TEST(IssueChart, HoldsItsMembersAndPrintsCountsPerStatus)
{
    const IssueChart empty;
    EXPECT_TRUE(empty.issueStatusToIssueIds().isEmpty());
    EXPECT_TRUE(empty.roomIds().values().isEmpty());
    // An empty chart prints each of its four parts as {}.
    EXPECT_EQ(empty.toString(),
              QStringLiteral("IssueChart[issueCountByStatus={}, m_roomIds={}, m_creatorUserIds={}, m_assigneeUserIds={}]"));

    QHash<IssueStatus, FlatSet<qint64>> byStatus;
    byStatus.insert(IssueStatus::Done, {30, 31});
    byStatus.insert(IssueStatus::Backlog, {40});
    // Going by toString, the arguments are the status-to-ids map, room ids, creator ids and
    // assignee ids.
    const IssueChart chart(byStatus, {1}, {2, 3}, {4});
    EXPECT_EQ(chart.issueStatusToIssueIds().value(IssueStatus::Done).values(), (QList<qint64>{30, 31}));
    EXPECT_EQ(chart.creatorUserIds().values(), (QList<qint64>{2, 3}));
    // The status part prints a count of ids per status rather than the ids, and the test expects
    // Backlog before Done although Done was inserted first.
    EXPECT_EQ(chart.toString(), QStringLiteral("IssueChart[issueCountByStatus={Backlog:1,Done:2}, m_roomIds={1}, "
                                               "m_creatorUserIds={2,3}, m_assigneeUserIds={4}]"));
}
