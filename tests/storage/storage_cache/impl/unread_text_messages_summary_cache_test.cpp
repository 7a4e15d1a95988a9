#include "text_message_cache_fixture.h"

#include "log_capture.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "storage/storage_cache/impl/unread_text_messages_summary_cache.h"

namespace text_message_cache_test {
namespace {

using storage_cache_impl::UnreadTextMessagesSummaryCache;

constexpr qint64 userA = 1;
constexpr qint64 userB = 2;
constexpr qint64 userC = 3;
constexpr qint64 userD = 4;

// A and B are members of room 1, B, C and D of room 2; D of nothing else.
class UnreadTextMessagesSummaryCacheTest : public MemberCacheTest<UnreadTextMessagesSummaryCache>
{
protected:
    void SetUp() override
    {
        TextMessageCacheTest::SetUp();
        addUsersAndRooms(4, 2);
        join(userA, 1);
        join(userB, 1);
        join(userB, 2);
        join(userC, 2);
        join(userD, 2);
        m_cache = std::make_unique<UnreadTextMessagesSummaryCache>(dao(), membership());
    }

    QMap<qint64, QList<qint64>> rooms(qint64 userId)
    {
        return m_cache->unreadTextMessagesSummaryByUserId(userId).roomIdToUnreadTextMessageIds();
    }

    // The cache's answer for every held user equals SQLite's, without a load.
    void expectHeldUsersMatchSqlite()
    {
        const int loadsBefore = loads();
        for (const qint64 userId : {userA, userB, userC, userD}) {
            if (!m_cache->isUserLoaded(userId))
                continue;
            const UnreadTextMessagesSummary cached = m_cache->unreadTextMessagesSummaryByUserId(userId);
            const UnreadTextMessagesSummary stored = bare()->unreadTextMessagesSummaryByUserId(userId);
            EXPECT_TRUE(sameSummary(cached, stored)) << summaryText(cached) << " vs " << summaryText(stored);
        }
        EXPECT_EQ(loads(), loadsBefore);
    }

    int loads() const { return dao()->count("unreadTextMessagesSummaryByUserId"); }
};

TEST_F(UnreadTextMessagesSummaryCacheTest, LoadsAUserOnceAndNeverAnswersNull)
{
    const UnreadTextMessagesSummary summary = m_cache->unreadTextMessagesSummaryByUserId(99);
    EXPECT_FALSE(summary.isNull());
    EXPECT_EQ(summary.userId(), 99);
    EXPECT_TRUE(summary.roomIdToUnreadTextMessageIds().isEmpty());
    m_cache->unreadTextMessagesSummaryByUserId(99);
    EXPECT_EQ(loads(), 1);
}

TEST_F(UnreadTextMessagesSummaryCacheTest, AnInsertReachesTheHeldMembersOfItsRoom)
{
    rooms(userA);
    rooms(userB);
    rooms(userC);
    insert(makeMessage(10, userA, 1, 0, TextMessageType::Regular, {userA}));

    EXPECT_EQ(rooms(userB), (QMap<qint64, QList<qint64>>{{1, {10}}}));
    EXPECT_TRUE(rooms(userA).isEmpty());
    // C is held but no member of room 1; D is a member of nothing here and not held.
    EXPECT_TRUE(rooms(userC).isEmpty());
    EXPECT_FALSE(m_cache->isUserLoaded(userD));
    expectHeldUsersMatchSqlite();

    // A discussion message counts like any other.
    insert(makeMessage(11, userB, 1, 10, TextMessageType::Regular, {userB}));
    EXPECT_EQ(rooms(userA), (QMap<qint64, QList<qint64>>{{1, {11}}}));
    expectHeldUsersMatchSqlite();
}

TEST_F(UnreadTextMessagesSummaryCacheTest, DeletesAndUpdatesAreFollowed)
{
    insert(makeMessage(10, userA, 1, 0, TextMessageType::Regular, {userA}));
    insert(makeMessage(11, userA, 1, 0, TextMessageType::Regular, {userA}));
    rooms(userB);
    rooms(userC);
    rooms(userD);

    remove(11);
    EXPECT_EQ(rooms(userB), (QMap<qint64, QList<qint64>>{{1, {10}}}));
    // B reads 10 by an update of its read timestamps: room 1 leaves B's summary.
    update(makeMessage(10, userA, 1, 0, TextMessageType::Regular, {userA, userB}));
    EXPECT_TRUE(rooms(userB).isEmpty());
    expectHeldUsersMatchSqlite();

    // Moving 10 to room 2 reaches the members of room 2 that have not read it.
    update(makeMessage(10, userA, 2, 0, TextMessageType::Regular, {userA, userB}));
    EXPECT_TRUE(rooms(userB).isEmpty());
    EXPECT_EQ(rooms(userC), (QMap<qint64, QList<qint64>>{{2, {10}}}));
    EXPECT_EQ(rooms(userD), (QMap<qint64, QList<qint64>>{{2, {10}}}));
    expectHeldUsersMatchSqlite();

    remove(10);
    EXPECT_TRUE(rooms(userC).isEmpty());
    expectHeldUsersMatchSqlite();
}

TEST_F(UnreadTextMessagesSummaryCacheTest, ReadTimestampWritesReachOnlyTheReader)
{
    insert(makeMessage(10, userA, 1));
    insert(makeMessage(11, userA, 1));
    insert(makeMessage(12, userC, 2));
    rooms(userA);
    rooms(userB);

    bare()->setTextMessageReadTimestampsByTextMessageIds(FlatSet<qint64>{10, 11}, userB, 7000);
    m_cache->onTextMessageReadTimestampsSet(FlatSet<qint64>{10, 11}, userB);
    EXPECT_EQ(rooms(userB), (QMap<qint64, QList<qint64>>{{2, {12}}}));
    EXPECT_EQ(rooms(userA), (QMap<qint64, QList<qint64>>{{1, {10, 11}}}));
    expectHeldUsersMatchSqlite();

    bare()->setReadTimestampsForUnreadTextMessagesInRoom(1, userA, 8000);
    m_cache->onUnreadTextMessagesInRoomRead(1, userA);
    EXPECT_TRUE(rooms(userA).isEmpty());
    expectHeldUsersMatchSqlite();

    // Users not held are left alone.
    m_cache->onTextMessageReadTimestampsSet(FlatSet<qint64>{12}, userD);
    m_cache->onUnreadTextMessagesInRoomRead(2, userD);
    EXPECT_FALSE(m_cache->isUserLoaded(userD));
}

TEST_F(UnreadTextMessagesSummaryCacheTest, AMembershipChangeDropsTheUser)
{
    insert(makeMessage(10, userC, 2));
    EXPECT_TRUE(rooms(userA).isEmpty());
    join(userA, 2);
    m_cache->onRoomMembershipChanged(userA);
    EXPECT_FALSE(m_cache->isUserLoaded(userA));
    EXPECT_EQ(rooms(userA), (QMap<qint64, QList<qint64>>{{2, {10}}}));
    expectHeldUsersMatchSqlite();
}

TEST_F(UnreadTextMessagesSummaryCacheTest, SnapshotRoundTripsAndKeepsUsersWithNothingUnread)
{
    EXPECT_TRUE(m_cache->toByteArray().isEmpty());
    {
        UnreadTextMessagesSummaryCache emptied(dao(), membership());
        emptied.unreadTextMessagesSummaryByUserId(userA);
        ASSERT_TRUE(emptied.fromByteArray(m_cache->toByteArray()));
        EXPECT_EQ(emptied.size(), 0);
    }
    insert(makeMessage(10, userA, 1));
    insert(makeMessage(11, userA, 2));
    rooms(userB);
    rooms(userD);
    rooms(99);

    const QByteArray bytes = m_cache->toByteArray();
    // One ByteArray element per user; user 99 is written with its id alone.
    ArgReader reader(bytes);
    int elements = 0;
    bool sawUserIdAlone = false;
    while (reader.hasNext()) {
        const QByteArray blob = reader.readByteArray();
        ++elements;
        if (blob.size() == 9)
            sawUserIdAlone = true;
    }
    EXPECT_FALSE(reader.hasError());
    EXPECT_EQ(elements, 3);
    EXPECT_TRUE(sawUserIdAlone);

    UnreadTextMessagesSummaryCache readBack(dao(), membership());
    ASSERT_TRUE(readBack.fromByteArray(bytes));
    dao()->resetCounts();
    for (const qint64 userId : {userB, userD, qint64(99)})
        EXPECT_TRUE(sameSummary(readBack.unreadTextMessagesSummaryByUserId(userId),
                                m_cache->unreadTextMessagesSummaryByUserId(userId)));
    EXPECT_EQ(loads(), 0);
    EXPECT_TRUE(readBack.unreadTextMessagesSummaryByUserId(99).roomIdToUnreadTextMessageIds().isEmpty());
}

TEST_F(UnreadTextMessagesSummaryCacheTest, ARefusedSnapshotLeavesTheCacheAsItWas)
{
    rooms(userB);
    const QByteArray before = m_cache->toByteArray();

    ArgList emptyElement;
    emptyElement.appendByteArray(UnreadTextMessagesSummary(5, {}).toByteArray());
    emptyElement.appendByteArray(QByteArray());
    EXPECT_FALSE(m_cache->fromByteArray(emptyElement.toByteArray()));
    EXPECT_EQ(m_cache->toByteArray(), before);

    ArgList notAByteArray;
    notAByteArray.appendInt64(5);
    EXPECT_FALSE(m_cache->fromByteArray(notAByteArray.toByteArray()));
    EXPECT_EQ(m_cache->toByteArray(), before);

    LogCapture log;
    EXPECT_FALSE(m_cache->fromByteArray(QByteArray("\x18\xff", 2)));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Cannot create ArgList from QByteArray")));
    EXPECT_EQ(m_cache->toByteArray(), before);
}

TEST_F(UnreadTextMessagesSummaryCacheTest, ClearMakesEveryUserLoadAgain)
{
    rooms(userA);
    rooms(userB);
    m_cache->clear();
    EXPECT_EQ(m_cache->size(), 0);
    rooms(userA);
    EXPECT_EQ(loads(), 3);
}

} // namespace
} // namespace text_message_cache_test
