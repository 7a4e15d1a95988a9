// Random engine writes through the text message cache over SQLite; after each
// step every derived read of the cache must equal the bare SQLite DAO's
// answer on the same connection.

#include "text_message_cache_fixture.h"
#include "text_message_caching_storage.h"

#include "log_capture.h"

#include "engine/impl/engine_impl.h"
#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/user/user_set.h"
#include "storage/storage_cache/impl/room_membership_reader.h"
#include "storage/storage_cache/storage_cache.h"
#include "storage/storage_interface/dao/user_to_room_relation_dao.h"

#include <QtCore/QDateTime>

#include <functional>
#include <random>
#include <string>
#include <tuple>

namespace text_message_cache_test {
namespace {

// The seed, and whether the text message cache runs inside the storage cache
// with all its other caches or alone in front of the SQLite storage.
using DifferentialParam = std::tuple<unsigned, bool>;

// SetUp builds SQLite storage over a temporary file, wraps it as the bool parameter selects and
// drives it with a real engine. randomStep makes one engine write, and compareWithSqlite checks
// the cached reads against the bare DAO.
class TextMessageCacheDifferentialTest : public testing::TestWithParam<DifferentialParam>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_file.isValid());
        m_seed = std::get<0>(GetParam());
        // The bare DAO is taken from the SQLite storage before it is wrapped, so it reads the same
        // database that the cache writes through.
        auto *sqliteStorage = new StorageImpl(m_file.path(), nullptr);
        m_bare = sqliteStorage->textMessageDao();
        if (std::get<1>(GetParam())) {
            // Inside the full storage cache, the membership reader is the storage object itself
            // and is found by dynamic_cast; alone, the caching storage hands it out.
            m_storage = StorageCache::create(sqliteStorage, nullptr);
            m_membership = dynamic_cast<storage_cache_impl::RoomMembershipReader *>(m_storage);
        } else {
            auto *cachingStorage = new TextMessageCachingStorage(sqliteStorage);
            m_membership = cachingStorage->membership();
            m_storage = cachingStorage;
        }
        // The restored cache at the end of the test needs this reader, so a missing one stops the
        // test here.
        ASSERT_NE(m_membership, nullptr);
        m_cached = m_storage->textMessageDao();
        // Every random step goes through the engine and so through m_storage; deleting the engine
        // in TearDown also releases the storage and its caches.
        m_engine = new engine_impl::EngineImpl(m_storage, nullptr);
        // Seeding from the parameter makes each run replay exactly, and the seed appears in every
        // step's trace.
        m_random.seed(m_seed);
    }

    void TearDown() override { delete m_engine; }

    // A random integer in [low, high].
    qint64 between(qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(m_random); }
    // Draws from the same seeded engine, so every choice replays with the seed.
    bool chance(double probability) { return std::bernoulli_distribution(probability)(m_random); }
    template<typename T>
    T pick(const QList<T> &values)
    {
        // values must not be empty, and each element is equally likely to be chosen.
        return values.at(between(0, values.size() - 1));
    }

    QList<qint64> userIds() { return m_engine->userEngine()->selectAllUsers().userIds().values(); }
    QList<qint64> roomIds() { return m_engine->roomEngine()->selectAllRooms().roomIds().values(); }
    // Ids come from the bare DAO, so choosing them never loads the cache.
    QList<qint64> textMessageIds() { return bare()->selectAllTextMessageIds().values(); }
    TextMessageDao *cached() { return m_cached; }
    TextMessageDao *bare() { return m_bare; }

    QList<qint64> topLevelIdsOfRoom(qint64 roomId)
    {
        // This is read from the bare DAO as well, so choosing a parent loads nothing into the
        // cache.
        return bare()->discussionChartByRoomId(roomId).topLevelTextMessageIds().values();
    }

    TextMessageProperties randomProperties()
    {
        TextMessageProperties properties;
        properties.setIssueStatus(pick(IssueStatus::allValues().values()));
        properties.setIssueType(pick(IssueType::allValues().values()));
        QList<qint64> assignees;
        const QList<qint64> users = userIds();
        // Zero to two assignees are drawn, with repetition, from the current users; with no users
        // the list stays empty.
        for (int i = 0, count = int(between(0, 2)); i < count && !users.isEmpty(); ++i)
            assignees.append(pick(users));
        properties.setIssueAssignees(FlatSet<qint64>(assignees));
        return properties;
    }

    TextMessageType randomType()
    {
        // Regular is listed twice, so it is drawn half the time and Issue and Meeting a quarter
        // each.
        return pick(QList<TextMessageType>{TextMessageType::Regular, TextMessageType::Regular, TextMessageType::Issue,
                                           TextMessageType::Meeting});
    }

    // One random engine operation; returns its description.
    QString randomStep()
    {
        const QList<qint64> users = userIds();
        const QList<qint64> rooms = roomIds();
        const QList<qint64> messages = textMessageIds();
        TextMessageEngine *textMessages = m_engine->textMessageEngine();

        // kind from 0 to 99 selects an operation by band. The first two branches also run whenever
        // there are fewer than two users or no room. Once their caps are reached, kinds below 8
        // fall through to the next matching branch, here joining a room.
        const qint64 kind = between(0, 99);
        if (users.size() < 2 || (kind < 4 && users.size() < 8)) {
            const qint64 userId = m_engine->userEngine()->nextUserId();
            m_engine->userEngine()->createUser(User(userId, QStringLiteral("user%1").arg(userId), QStringLiteral("hash"),
                                                    UserStatus::Active, false, UserProperties(), 1, 1));
            return QStringLiteral("create user %1").arg(userId);
        }
        if (rooms.isEmpty() || (kind < 8 && rooms.size() < 6)) {
            const qint64 roomId = m_engine->roomEngine()->nextRoomId();
            QList<UserToRoomRelation> relations;
            for (const qint64 userId : users) {
                // The first user always joins, so every new room has a member; each other user
                // joins with probability 0.4.
                if (relations.isEmpty() || chance(0.4))
                    relations.append(UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
            }
            m_engine->roomEngine()->createRoom(
                Room(roomId, RoomType::Public, QStringLiteral("room%1").arg(roomId), RoomProperties(), 1, 1), relations);
            return QStringLiteral("create room %1").arg(roomId);
        }
        // User and room are drawn independently, so the user need not be a member of the room.
        const qint64 userId = pick(users);
        const qint64 roomId = pick(rooms);
        if (kind < 14) {
            m_engine->userToRoomRelationEngine()->createUserToRoomRelation(
                UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
            return QStringLiteral("user %1 joins room %2").arg(userId).arg(roomId);
        }
        if (kind < 18) {
            m_engine->userToRoomRelationEngine()->deleteUserToRoomRelation(userId, roomId);
            return QStringLiteral("user %1 leaves room %2").arg(userId).arg(roomId);
        }
        // Kinds 18 to 49 post, and so does any later kind while no message exists, because the
        // branches below need a message id.
        if (kind < 50 || messages.isEmpty()) {
            const QList<qint64> topLevel = topLevelIdsOfRoom(roomId);
            // Parent 0 makes a top-level message; with probability 0.35 a top-level message of the
            // room becomes the parent instead.
            const qint64 parentId = !topLevel.isEmpty() && chance(0.35) ? pick(topLevel) : 0;
            const qint64 id = textMessages->createNewTextMessage(userId, roomId, parentId, randomType(),
                                                                 TextMarkupType::TextPlain, QStringLiteral("posted"),
                                                                 randomProperties());
            return QStringLiteral("user %1 posts %2 in room %3 under %4").arg(userId).arg(id).arg(roomId).arg(parentId);
        }
        const qint64 textMessageId = pick(messages);
        if (kind < 60) {
            TextMessage changed = textMessages->findTextMessageByTextMessageId(textMessageId);
            changed.setText(QStringLiteral("edited %1").arg(between(0, 1000)));
            if (chance(0.3))
                changed.setTextMessageType(randomType());
            if (chance(0.5))
                changed.properties().setIssueStatus(pick(IssueStatus::allValues().values()));
            if (chance(0.3))
                changed.properties().textMessageReadTimestamps().remove(pick(users));
            if (chance(0.3))
                changed.properties().textMessageReadTimestamps().insert(pick(users), 77);
            // The last-modified time rises by 1 to 5, so the update shows in the room's
            // last-modified map.
            changed.setLastModifiedUtcMillis(changed.lastModifiedUtcMillis() + between(1, 5));
            textMessages->updateTextMessage(changed);
            return QStringLiteral("update %1").arg(textMessageId);
        }
        if (kind < 64) {
            // A changed room (and so a new parent) replaces the message.
            const TextMessage stored = textMessages->findTextMessageByTextMessageId(textMessageId);
            const QList<qint64> topLevel = topLevelIdsOfRoom(roomId);
            const qint64 parentId = !topLevel.isEmpty() && chance(0.3) ? pick(topLevel) : 0;
            // A message picked as its own parent falls back to 0.
            TextMessage moved(textMessageId, stored.userId(), roomId, parentId == textMessageId ? 0 : parentId,
                              stored.textMessageType(), stored.textMarkupType(), stored.text(), stored.properties(),
                              stored.createdUtcMillis(), stored.lastModifiedUtcMillis() + 1);
            textMessages->createOrUpdateTextMessages({moved});
            return QStringLiteral("move %1 to room %2 under %3").arg(textMessageId).arg(roomId).arg(parentId);
        }
        if (kind < 72) {
            QList<qint64> ids;
            // One to four ids, possibly repeated.
            for (int i = 0, count = int(between(1, 4)); i < count; ++i)
                ids.append(pick(messages));
            textMessages->markTextMessagesAsRead(FlatSet<qint64>(ids), userId);
            return QStringLiteral("user %1 reads some messages").arg(userId);
        }
        if (kind < 77) {
            textMessages->markAllTextMessagesInRoomAsRead(roomId, userId);
            return QStringLiteral("user %1 reads room %2").arg(userId).arg(roomId);
        }
        if (kind < 80) {
            textMessages->setTextMessagesReadTimestamps(userId, {{textMessageId, between(1, 9000)}});
            return QStringLiteral("user %1 sets a read time of %2").arg(userId).arg(textMessageId);
        }
        if (kind < 88) {
            textMessages->deleteTextMessage(textMessageId);
            return QStringLiteral("delete %1").arg(textMessageId);
        }
        if (kind < 91) {
            const TextMessage stored = bare()->findTextMessageByTextMessageId(textMessageId);
            // Clears a window of two milliseconds starting at the message's creation time, in the
            // message's own room.
            m_engine->roomEngine()->clearChatHistory(stored.roomId(),
                                                     TimeRange(stored.createdUtcMillis(), stored.createdUtcMillis() + 2));
            return QStringLiteral("clear history of room %1 around %2").arg(stored.roomId()).arg(textMessageId);
        }
        if (kind < 94) {
            // The id range starts at the chosen message but is applied to the random room, so it
            // may match nothing.
            textMessages->deleteTextMessagesByRoomIdAndTextMessageIdRange(roomId,
                                                                          EntityIdRange(textMessageId, textMessageId + 2));
            return QStringLiteral("delete range %1.. in room %2").arg(textMessageId).arg(roomId);
        }
        if (kind < 96) {
            m_engine->roomEngine()->deleteRoom(roomId);
            return QStringLiteral("delete room %1").arg(roomId);
        }
        if (kind < 97) {
            m_engine->userEngine()->deleteUser(userId);
            return QStringLiteral("delete user %1").arg(userId);
        }
        // The turn ends: the pending transaction is committed.
        QCoreApplication::processEvents();
        return QStringLiteral("commit");
    }

    // Compares the cache's answers with SQLite's for a random part of the
    // rooms, users and messages (reads load the cache, so checking everything
    // every time would leave no room unloaded).
    void compareWithSqlite(const QString &step)
    {
        // Every assertion below carries the seed, step number and description, so a failure can be
        // replayed.
        SCOPED_TRACE(step.toStdString());
        const QList<qint64> users = userIds();
        QList<qint64> rooms = roomIds();
        rooms.append(rooms.isEmpty() ? 1 : rooms.constLast() + 1); // a room without a row
        const QList<qint64> messages = textMessageIds();
        // Ids are probed up to one past the last listed id, so an id without a row is compared as
        // well.
        const qint64 maxId = messages.isEmpty() ? 1 : messages.constLast() + 1;

        for (const qint64 roomId : rooms) {
            if (!chance(0.6))
                continue;
            ASSERT_EQ(cached()->textMessageIdToLastModifiedMap(roomId), bare()->textMessageIdToLastModifiedMap(roomId))
                << "room " << roomId;
            // Both ends are drawn independently, so the range can be reversed, and the cache must
            // still agree with SQLite.
            const EntityIdRange range(between(0, maxId), between(0, maxId));
            ASSERT_EQ(cached()->textMessageIdToLastModifiedMap(roomId, range),
                      bare()->textMessageIdToLastModifiedMap(roomId, range))
                << "room " << roomId;
            // A page size from -1 to 3, covering zero and negative values, plus 50.
            for (const int pageSize : {int(between(-1, 3)), 50})
                ASSERT_EQ(cached()->textMessageSummaryChecksum(roomId, pageSize),
                          bare()->textMessageSummaryChecksum(roomId, pageSize))
                    << "room " << roomId << " page size " << pageSize;
            const DiscussionChart cachedChart = cached()->discussionChartByRoomId(roomId);
            const DiscussionChart storedChart = bare()->discussionChartByRoomId(roomId);
            ASSERT_EQ(chartKey(cachedChart), chartKey(storedChart));
            ASSERT_EQ(cached()->selectUserIdsWhoCreatedTextMessagesInRoom(roomId),
                      bare()->selectUserIdsWhoCreatedTextMessagesInRoom(roomId))
                << "room " << roomId;
        }
        for (const qint64 userId : users) {
            if (!chance(0.6))
                continue;
            const UnreadTextMessagesSummary cachedSummary = cached()->unreadTextMessagesSummaryByUserId(userId);
            const UnreadTextMessagesSummary storedSummary = bare()->unreadTextMessagesSummaryByUserId(userId);
            ASSERT_TRUE(sameSummary(cachedSummary, storedSummary))
                << summaryText(cachedSummary) << " vs " << summaryText(storedSummary);
        }
        // The default filter, plus filters built from a random room, two statuses, the last flag
        // set and random users in two positions; each is checked with probability 0.7.
        QList<IssueFilter> filters{IssueFilter()};
        if (!rooms.isEmpty())
            filters.append(IssueFilter({}, {pick(rooms)}, {}, {}, {}, {}, false));
        filters.append(IssueFilter({}, {}, {}, {}, {IssueStatus::Backlog, IssueStatus::Done}, {}, false));
        filters.append(IssueFilter({}, {}, {}, {}, {}, {}, true));
        if (!users.isEmpty()) {
            filters.append(IssueFilter({pick(users)}, {}, {}, {}, {}, {}, false));
            filters.append(IssueFilter({}, {}, {pick(users)}, {}, {}, {}, chance(0.5)));
        }
        for (const IssueFilter &filter : filters) {
            if (chance(0.7)) {
                ASSERT_TRUE(sameIssueChart(cached()->issueChart(filter), bare()->issueChart(filter)))
                    << filter.toString().toStdString();
            }
        }
        QList<qint64> someIds;
        // Each id is checked alone with probability 0.3, and the same ids are then fetched
        // together in one batch.
        for (qint64 id = 1; id <= maxId; ++id) {
            if (!chance(0.3))
                continue;
            someIds.append(id);
            ASSERT_EQ(cached()->findTextMessageByTextMessageId(id), bare()->findTextMessageByTextMessageId(id))
                << "message " << id;
        }
        ASSERT_EQ(cached()->selectTextMessagesByTextMessageIds(FlatSet<qint64>(someIds)).textMessages(),
                  bare()->selectTextMessagesByTextMessageIds(FlatSet<qint64>(someIds)).textMessages());
    }

    // SetUp stops at once if the temporary database could not be created.
    TempDatabaseFile m_file;
    unsigned m_seed = 0;
    TextMessageDao *m_bare = nullptr;
    TextMessageDao *m_cached = nullptr;
    // Owned by the engine.
    Storage *m_storage = nullptr;
    // Owned by m_storage.
    storage_cache_impl::RoomMembershipReader *m_membership = nullptr;
    engine_impl::EngineImpl *m_engine = nullptr;
    // Seeded in SetUp from the parameter; every random choice draws from it.
    std::mt19937_64 m_random;
};

TEST_P(TextMessageCacheDifferentialTest, EveryAnswerEqualsSqliteAfterEveryStep)
{
    LogCapture log; // the engine logs every refused random step
    int steps = 0;
    // The loop ends at the first fatal failure, so the check after it fails if fewer than 400
    // steps ran.
    for (; steps < 400 && !HasFatalFailure(); ++steps) {
        QString step;
        try {
            step = randomStep();
        } catch (const StorageException &exception) {
            FAIL() << "step " << steps << ": " << exception.toString().toStdString();
        }
        compareWithSqlite(QStringLiteral("seed %1 step %2: %3").arg(m_seed).arg(steps).arg(step));
    }
    EXPECT_EQ(steps, 400);

    // A cache restored from the snapshot blob answers like SQLite as well.
    auto *textMessageCache = dynamic_cast<storage_cache_impl::TextMessageCache *>(m_cached);
    ASSERT_NE(textMessageCache, nullptr);
    // Built on the same bare DAO and membership reader, and filled only from the snapshot.
    storage_cache_impl::TextMessageCache restored(m_bare, m_membership);
    ASSERT_TRUE(restored.fromByteArray(textMessageCache->toByteArray()));
    // m_cached points at the restored cache just for this comparison and is set back before
    // restored is destroyed.
    m_cached = &restored;
    compareWithSqlite(QStringLiteral("seed %1 restored").arg(m_seed));
    m_cached = textMessageCache;

    // The engine checks before it writes, so the cache never had to refuse
    // or distrust a write.
    for (const char *cacheComplaint : {"already exists in database", "not found in database",
                                       "Could not insert TextMessage", "Could not update TextMessage"})
        EXPECT_FALSE(log.contains(QString::fromLatin1(cacheComplaint))) << cacheComplaint;
    // The run must end with messages in the database, so the comparisons had rows to check.
    EXPECT_GT(bare()->textMessageCount(), 0);
}

// Seeds 1 to 6, since the range excludes 7, each with and without the full storage cache, gives
// twelve cases named like InStorageCacheSeed3 or AloneSeed3.
INSTANTIATE_TEST_SUITE_P(Seeds, TextMessageCacheDifferentialTest,
                         testing::Combine(testing::Range(1u, 7u), testing::Bool()),
                         [](const testing::TestParamInfo<DifferentialParam> &info) {
                             return (std::get<1>(info.param) ? std::string("InStorageCache") : std::string("Alone"))
                                    + "Seed" + std::to_string(std::get<0>(info.param));
                         });

} // namespace
} // namespace text_message_cache_test
