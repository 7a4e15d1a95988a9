/*
 * Pins down three id helpers. EntityIdRange is an inclusive range with a null default.
 * EntityIdToLastModifiedMap is an id-ordered map whose subMap keeps only the ids inside a range.
 * The free functions join ids as text in a chosen base and test whether an id is valid.
 */
#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"
#include "persistent_data_entities/entity_ids/entity_id_util.h"

#include <gtest/gtest.h>

namespace {

TEST(EntityIdRange, NullRange)
{
    // A default range is null, reports 0 for both ends and contains no id, negative ones included.
    const EntityIdRange range;
    EXPECT_TRUE(range.isNull());
    EXPECT_EQ(range.firstEntityId(), 0);
    EXPECT_EQ(range.lastEntityId(), 0);
    EXPECT_EQ(range.toString(), QStringLiteral("EntityIdRange[Null]"));
    EXPECT_FALSE(range.contains(1));
    EXPECT_FALSE(range.contains(-1));
}

TEST(EntityIdRange, ContainsBothEnds)
{
    const EntityIdRange range(5, 9);
    EXPECT_FALSE(range.isNull());
    EXPECT_EQ(range.toString(), QStringLiteral("EntityIdRange[5..9]"));
    EXPECT_FALSE(range.contains(4));
    EXPECT_TRUE(range.contains(5));
    EXPECT_TRUE(range.contains(9));
    EXPECT_FALSE(range.contains(10));

    // A range whose first id is above its last contains nothing, not even 5 to 9 between its ends,
    // yet toString still prints its ends in the given order.
    const EntityIdRange inverted(9, 5);
    EXPECT_EQ(inverted.toString(), QStringLiteral("EntityIdRange[9..5]"));
    for (qint64 id = 4; id <= 10; ++id) {
        EXPECT_FALSE(inverted.contains(id)) << id;
    }
}

// Inserts entries in the order given, so tests can hand over ids unsorted.
EntityIdToLastModifiedMap mapOf(std::initializer_list<std::pair<qint64, qint64>> entries)
{
    EntityIdToLastModifiedMap map;
    for (const auto &[id, time] : entries) {
        map.insert(id, time);
    }
    return map;
}

TEST(EntityIdToLastModifiedMap, SubMap)
{
    const EntityIdToLastModifiedMap map = mapOf({{1, 10}, {3, 30}, {7, 70}, {12, 120}});
    struct Case
    {
        const char *name;
        EntityIdRange range;
        QList<qint64> expectedIds;
    };
    // Against ids 1, 3, 7 and 12 the cases cover a range inside the keys, a gap between keys, a
    // range over all of them, one id, a range past the end, inverted ranges and the null range.
    const Case cases[] = {
        {"inner range", EntityIdRange(3, 7), {3, 7}},
        {"gap", EntityIdRange(8, 11), {}},
        {"everything", EntityIdRange(0, 100), {1, 3, 7, 12}},
        {"single id", EntityIdRange(12, 12), {12}},
        {"beyond the end", EntityIdRange(13, 50), {}},
        {"inverted", EntityIdRange(12, 1), {}},
        {"inverted past the end", EntityIdRange(100, 0), {}},
        {"null range", EntityIdRange(), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EntityIdToLastModifiedMap sub = map.subMap(c.range);
        EXPECT_EQ(sub.keys(), c.expectedIds);
        for (qint64 id : sub.keys()) {
            // A sub-map must carry the same last-modified value as the source map for each id it
            // keeps.
            EXPECT_EQ(sub.value(id), map.value(id));
        }
    }
}

TEST(EntityIdToLastModifiedMap, EntityIdsAndText)
{
    // Entries go in as 2 then 1, yet entityIds and toString both come out in ascending id order,
    // printed as id:time pairs.
    const EntityIdToLastModifiedMap map = mapOf({{2, 200}, {1, 100}});
    EXPECT_EQ(map.entityIds().values(), (QList<qint64>{1, 2}));
    EXPECT_EQ(map.toString(), QStringLiteral("EntityIdToLastModifiedMap[1:100, 2:200]"));
    EXPECT_EQ(EntityIdToLastModifiedMap().toString(), QStringLiteral("EntityIdToLastModifiedMap[]"));
    EXPECT_TRUE(EntityIdToLastModifiedMap().entityIds().values().isEmpty());
}

TEST(EntityIdUtil, JoinAndValidity)
{
    // Ids are joined in numeric order, 1,22,333, not in text order; an empty set joins to a null
    // QString.
    EXPECT_EQ(joinEntityIds(FlatSet<qint64>{333, 1, 22}, 10), QStringLiteral("1,22,333"));
    EXPECT_EQ(joinEntityIds(FlatSet<qint64>(), 10), QString());
    EXPECT_EQ(joinEntityIds(FlatSet<qint64>{-5}, 10), QStringLiteral("-5"));
    // The second argument is the base, so 16 prints as 10 and 255 as ff, and 16 still comes first
    // because the set orders by number.
    EXPECT_EQ(joinEntityIds(FlatSet<qint64>{255, 16}, 16), QStringLiteral("10,ff"));

    EXPECT_TRUE(isValidEntityId(1));
    // Only positive ids are valid: 0 and -1 both fail.
    EXPECT_FALSE(isValidEntityId(0));
    EXPECT_FALSE(isValidEntityId(-1));
}

} // namespace
