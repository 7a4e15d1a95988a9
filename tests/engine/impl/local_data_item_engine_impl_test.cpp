/*
 * Tests the local data item engine: read-timestamp items are written in chunks of at most one
 * hundred ids, read back in writing order under a limit, deleted with one event, and kept with
 * their events when a later chunk fails. ItemEventRecorder listens to the engine and copies the
 * item out of every created or deleted event as it is delivered. Each test then compares these
 * copies with what selectLocalDataItemsByDataType returns. idsFrom builds the id sets, and
 * ChunkCase pins, for a given number of ids, how many ids each stored item must hold.
 */
#include "engine_fixture.h"

#include "engine/events/local_data_item_created_engine_event.h"
#include "engine/events/local_data_item_deleted_engine_event.h"
#include "engine/local_data_item_engine.h"
#include "persistent_data_entities/local_data/local_data_item.h"
#include "storage/storage_interface/storage_exception.h"

#include "log_capture.h"

namespace engine_test {
namespace {

// The items that the events carried, copied during delivery.
class ItemEventRecorder
{
public:
    // Wraps an EngineEventRecorder for the engine and sorts its events by type into the two public
    // lists, keeping delivery order inside each list.
    explicit ItemEventRecorder(Engine *engine)
        : m_recorder(engine)
    {
        m_recorder.setOnEvent([this](const EngineEvent &event) {
            if (event.type() == EngineEventType::LocalDataItemCreatedEngineEvent) {
                m_created.append(static_cast<const LocalDataItemCreatedEngineEvent &>(event).localDataItem());
            } else if (event.type() == EngineEventType::LocalDataItemDeletedEngineEvent) {
                m_deleted.append(static_cast<const LocalDataItemDeletedEngineEvent &>(event).localDataItem());
            } else {
                // Any other event type fails the test, so the operations under test may announce
                // nothing but local data item events.
                ADD_FAILURE() << event.toString().toStdString();
            }
        });
    }

    QList<LocalDataItem> m_created;
    QList<LocalDataItem> m_deleted;

private:
    EngineEventRecorder m_recorder;
};

// Steps by two, so idsFrom(1000, 3) gives {1000, 1002, 1004}; a count of zero gives an empty set.
FlatSet<qint64> idsFrom(qint64 first, qint64 count)
{
    QList<qint64> ids;
    for (qint64 i = 0; i < count; ++i) {
        ids.append(first + 2 * i); // not consecutive, to tell ids from positions
    }
    return FlatSet<qint64>(ids);
}

class LocalDataItemEngineTest : public EngineFixture
{
protected:
    LocalDataItemEngine *items() { return m_engine->localDataItemEngine(); }
    // A limit of -1 returns every item of the type, as the selection test shows with three items.
    LocalDataItemList readTimestampItems()
    {
        return items()->selectLocalDataItemsByDataType(LocalDataItemDataType::TextMessagesReadTimestamps, -1);
    }
};

// idsPerItem lists, in writing order, how many ids each stored item must hold; its size is the
// expected number of items.
struct ChunkCase
{
    const char *name;
    qint64 idCount;
    QList<qint64> idsPerItem;
};

class LocalDataItemChunkTest : public LocalDataItemEngineTest, public testing::WithParamInterface<ChunkCase>
{
};

TEST_P(LocalDataItemChunkTest, WritesItemsOfAtMostOneHundredIdsWithOneEventEach)
{
    const FlatSet<qint64> ids = idsFrom(1000, GetParam().idCount);
    // Every entry of every item must carry this one timestamp.
    const qint64 readTimestamp = 1700000000123;
    ItemEventRecorder recorder(m_engine.get());

    items()->createTextMessagesReadTimestampsItems(ids, readTimestamp);

    const LocalDataItemList stored = readTimestampItems();
    ASSERT_EQ(stored.size(), GetParam().idsPerItem.size());
    ASSERT_EQ(recorder.m_created.size(), stored.size());
    qsizetype offset = 0;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i);
        const LocalDataItem &item = stored.at(i);
        const qint64 count = GetParam().idsPerItem.at(i);
        // The items of one call must get consecutive ids, counted from the first item.
        EXPECT_EQ(item.localDataItemId(), stored.at(0).localDataItemId() + i) << "consecutive item ids";
        EXPECT_EQ(item.dataType(), LocalDataItemDataType::TextMessagesReadTimestamps);
        // Ten bytes plus sixteen per id, so one id gives 26 bytes and one hundred ids give 1610.
        EXPECT_EQ(item.data().size(), 10 + 16 * count);
        // Events in writing order, each carrying its item as stored.
        EXPECT_EQ(recorder.m_created.at(i).localDataItemId(), item.localDataItemId());
        EXPECT_EQ(recorder.m_created.at(i).data(), item.data());

        const QMap<qint64, qint64> readTimestamps = item.dataAsTextMessagesReadTimestamps();
        // Chunks follow the ascending order of the set: offset advances by each count, so for 250
        // ids the items hold ids 0–99, 100–199 and 200–249 of the set.
        EXPECT_EQ(readTimestamps.keys(), ids.values().mid(offset, count));
        for (const qint64 value : readTimestamps) {
            EXPECT_EQ(value, readTimestamp);
        }
        offset += count;
    }
}

// Zero ids must write no item and send no event, and 101 ids must split as 100 + 1, not as two
// even halves.
INSTANTIATE_TEST_SUITE_P(Counts, LocalDataItemChunkTest,
                         testing::Values(ChunkCase{"None", 0, {}}, ChunkCase{"One", 1, {1}},
                                         ChunkCase{"Hundred", 100, {100}}, ChunkCase{"HundredAndOne", 101, {100, 1}},
                                         ChunkCase{"TwoHundredFifty", 250, {100, 100, 50}}),
                         [](const testing::TestParamInfo<ChunkCase> &info) { return info.param.name; });

TEST_F(LocalDataItemEngineTest, FullItemIs1610Bytes)
{
    items()->createTextMessagesReadTimestampsItems(idsFrom(1, 100), 5);
    ASSERT_EQ(readTimestampItems().size(), 1);
    EXPECT_EQ(readTimestampItems().at(0).data().size(), 1610);
}

TEST_F(LocalDataItemEngineTest, SelectionIsInWritingOrderAndHonoursTheLimit)
{
    // Three separate calls give three items, one per call.
    items()->createTextMessagesReadTimestampsItems(FlatSet<qint64>{1}, 10);
    items()->createTextMessagesReadTimestampsItems(FlatSet<qint64>{2}, 20);
    items()->createTextMessagesReadTimestampsItems(FlatSet<qint64>{3}, 30);

    const LocalDataItemList all = readTimestampItems();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.at(0).dataAsTextMessagesReadTimestamps(), (QMap<qint64, qint64>{{1, 10}}));
    EXPECT_EQ(all.at(2).dataAsTextMessagesReadTimestamps(), (QMap<qint64, qint64>{{3, 30}}));
    EXPECT_LT(all.at(0).localDataItemId(), all.at(1).localDataItemId());

    // A limit of 1 returns the earliest written item, not an arbitrary one.
    const LocalDataItemList first =
        items()->selectLocalDataItemsByDataType(LocalDataItemDataType::TextMessagesReadTimestamps, 1);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.at(0).localDataItemId(), all.at(0).localDataItemId());
    // Items of another data type are selected apart, so this type has none.
    EXPECT_TRUE(items()->selectLocalDataItemsByDataType(LocalDataItemDataType::StorageCache, -1).isEmpty());
}

TEST_F(LocalDataItemEngineTest, DeleteAnnouncesTheItemAsReadAndIgnoresMissingIds)
{
    items()->createTextMessagesReadTimestampsItems(FlatSet<qint64>{4, 8}, 77);
    const LocalDataItem item = readTimestampItems().at(0);
    ItemEventRecorder recorder(m_engine.get());
    LogCapture log;

    items()->deleteLocalDataItem(item.localDataItemId());
    // Deleting the same id a second time and deleting an id that was never written both announce
    // nothing and log nothing.
    items()->deleteLocalDataItem(item.localDataItemId());
    items()->deleteLocalDataItem(12345);

    EXPECT_TRUE(readTimestampItems().isEmpty());
    ASSERT_EQ(recorder.m_deleted.size(), 1);
    EXPECT_EQ(recorder.m_deleted.at(0).localDataItemId(), item.localDataItemId());
    // The deleted event carries the item's content as it was stored, decoded back to its ids and
    // timestamp.
    EXPECT_EQ(recorder.m_deleted.at(0).dataAsTextMessagesReadTimestamps(), (QMap<qint64, qint64>{{4, 77}, {8, 77}}));
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST_F(LocalDataItemEngineTest, ItemsWrittenBeforeAFailureStayWithTheirEvents)
{
    items()->createTextMessagesReadTimestampsItems(FlatSet<qint64>{1}, 1);
    const qint64 firstId = readTimestampItems().at(0).localDataItemId();
    // Refuse the third item of the next series.
    execSql(QStringLiteral("CREATE TRIGGER REFUSE_THIRD BEFORE INSERT ON LOCAL_DATA_ITEM WHEN NEW.LOCAL_DATA_ITEM_ID = "
                           "%1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(firstId + 3)
                .toUtf8()
                .constData());
    ItemEventRecorder recorder(m_engine.get());

    // The trigger's RAISE(ABORT) reaches the caller as a StorageException.
    EXPECT_THROW(items()->createTextMessagesReadTimestampsItems(idsFrom(1, 250), 2), StorageException);

    // Three items remain: the one written before the trigger, plus the first two of the failed
    // series, and each of those two keeps its created event.
    EXPECT_EQ(readTimestampItems().size(), 3);
    EXPECT_EQ(recorder.m_created.size(), 2);
}

} // namespace
} // namespace engine_test
