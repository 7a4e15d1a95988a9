/*
 * Tests the cache of issue charts keyed by issue filter, built over dao() and the room membership
 * reader, comparing every chart with SQLite's chart for the same filter. queries() counts the
 * issueChart reads that reached storage. The tests show that a filter with no rooms reaches
 * storage with the explicit list of all rooms, so it shares one entry with the filter naming every
 * room; that any write touching an issue, before or after the change, drops all charts while other
 * message writes keep them; that a new room makes a new key; and that the number of filters held
 * stops at MaxFilters.
 */
#include "text_message_cache_fixture.h"

#include "storage/storage_cache/impl/issue_chart_cache.h"

#include <functional>

#include <memory>

namespace text_message_cache_test {
namespace {

using storage_cache_impl::IssueChartCache;

// Only rooms, statuses, assignees and the without-assignees flag are set; the other filter fields
// stay empty.
IssueFilter filterOf(const FlatSet<qint64> &roomIds, const FlatSet<IssueStatus> &statuses = {},
                     const FlatSet<qint64> &assigneeIds = {}, bool withoutAssignees = false)
{
    return IssueFilter({}, roomIds, assigneeIds, {}, statuses, {}, withoutAssignees);
}

// Issues 1 (room 1, Backlog) and 2 (room 2, Done, assigned to user 2), and
// the regular message 3.
class IssueChartCacheTest : public MemberCacheTest<IssueChartCache>
{
protected:
    void SetUp() override
    {
        TextMessageCacheTest::SetUp();
        // The cache exists before the rows are added, so its first reads see them through dao().
        m_cache = std::make_unique<IssueChartCache>(dao(), membership());
        addUsersAndRooms(2, 2);
        bare()->insertTextMessage(makeIssue(1, 1, 1, IssueStatus::Backlog));
        bare()->insertTextMessage(makeIssue(2, 1, 2, IssueStatus::Done, {2}));
        bare()->insertTextMessage(makeMessage(3, 1, 1));
    }

    void expectSameAsSqlite(const IssueFilter &filter)
    {
        // The filter's text is printed on failure so the failing case can be told apart.
        EXPECT_TRUE(sameIssueChart(m_cache->issueChart(filter), bare()->issueChart(filter)))
            << filter.toString().toStdString();
    }

    int queries() const { return dao()->count("issueChart"); }
};

TEST_F(IssueChartCacheTest, AnswersAFilterOnceWithAnExplicitRoomList)
{
    const IssueFilter anyRoom = filterOf({});
    expectSameAsSqlite(anyRoom);
    expectSameAsSqlite(anyRoom);
    EXPECT_EQ(queries(), 1);
    // Storage was sent the filled-in room list {1, 2}, not an empty set.
    EXPECT_EQ(dao()->m_lastIssueFilter.roomIds(), (FlatSet<qint64>{1, 2}));

    // No rooms and every room are the same entry.
    expectSameAsSqlite(filterOf({1, 2}));
    EXPECT_EQ(queries(), 1);
    EXPECT_EQ(m_cache->size(), 1);

    for (const IssueFilter &filter : {filterOf({1}), filterOf({}, {IssueStatus::Done}), filterOf({}, {}, {2}),
                                      filterOf({}, {}, {}, true), filterOf({2}, {IssueStatus::Backlog})})
        expectSameAsSqlite(filter);
    // Each of the five distinct filters costs one query: 1 + 5 = 6.
    EXPECT_EQ(queries(), 6);
}

TEST_F(IssueChartCacheTest, OnlyWritesOfIssuesDropTheCharts)
{
    const IssueFilter anyRoom = filterOf({});
    m_cache->issueChart(anyRoom);

    insert(makeMessage(4, 1, 1));
    update(makeMessage(3, 2, 1, 0, TextMessageType::Meeting));
    remove(4);
    // Inserting, turning into a meeting and deleting plain messages leaves the one chart held.
    EXPECT_EQ(m_cache->size(), 1);

    struct Case
    {
        const char *name;
        std::function<void()> write;
    };
    // The cases run in order and build on each other: issue 5 is inserted, updated and then
    // deleted, and message 3 becomes an issue and then a message again.
    const QList<Case> cases{
        {"insert of an issue", [&] { insert(makeIssue(5, 1, 1, IssueStatus::ToDo)); }},
        {"update of an issue", [&] { update(makeIssue(5, 1, 1, IssueStatus::Done)); }},
        {"message turned into an issue", [&] { update(makeIssue(3, 1, 1, IssueStatus::InProgress)); }},
        {"issue turned into a message", [&] { update(makeMessage(3, 1, 1)); }},
        {"delete of an issue", [&] { remove(5); }},
    };
    for (const Case &c : cases) {
        // Reloading first gives each case a chart to drop; the ASSERT stops the loop if nothing
        // was stored.
        m_cache->issueChart(anyRoom);
        ASSERT_EQ(m_cache->size(), 1) << c.name;
        c.write();
        EXPECT_EQ(m_cache->size(), 0) << c.name;
        expectSameAsSqlite(anyRoom);
    }
}

TEST_F(IssueChartCacheTest, ANewRoomMakesANewKey)
{
    m_cache->issueChart(filterOf({}));
    addRoom(3);
    // The empty-room filter now expands to {1, 2, 3}, a different key from before, so it costs a
    // second query.
    expectSameAsSqlite(filterOf({}));
    EXPECT_EQ(queries(), 2);
    EXPECT_EQ(dao()->m_lastIssueFilter.roomIds(), (FlatSet<qint64>{1, 2, 3}));
}

TEST_F(IssueChartCacheTest, HoldsABoundedNumberOfFilters)
{
    // Filters are client input: any number of distinct assignee sets.
    for (qint64 assigneeId = 1; assigneeId <= IssueChartCache::MaxFilters + 50; ++assigneeId)
        m_cache->issueChart(filterOf({}, {}, {assigneeId}));
    // After MaxFilters + 50 distinct assignee filters the size stops at MaxFilters.
    EXPECT_EQ(m_cache->size(), IssueChartCache::MaxFilters);
    // The most recent filter is still answered from memory.
    const int before = queries();
    // This was the last filter read, so it is still held and costs no query.
    expectSameAsSqlite(filterOf({}, {}, {IssueChartCache::MaxFilters + 50}));
    EXPECT_EQ(queries(), before);
}

} // namespace
} // namespace text_message_cache_test
