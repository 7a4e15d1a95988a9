/*
 * Tests FlatSet as a sorted, duplicate-free list of values. Construction sorts and drops repeats,
 * insert and remove keep that order, and values() exposes it. The tests also cover copy
 * independence, the isEmptyOrContains rule, the ordering of one-byte enumerations by their signed
 * value, and a long random run compared against std::set.
 */
#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/permissions/permission_state.h"

#include <gtest/gtest.h>

#include <QtCore/QRandomGenerator>

#include <set>

namespace {

using Ids = QList<qint64>;

TEST(FlatSet, ConstructionSortsAndDropsDuplicates)
{
    struct Case
    {
        const char *name;
        Ids input;
        Ids expected;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"single", {5}, {5}},
        {"unsorted with duplicates", {3, 1, 3, 2}, {1, 2, 3}},
        {"all equal", {7, 7, 7}, {7}},
        {"negative and extreme", {0, -1, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()},
         {std::numeric_limits<qint64>::min(), -1, 0, std::numeric_limits<qint64>::max()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FlatSet<qint64>(c.input).values(), c.expected);
    }
    // The braced form goes through the initializer-list constructor and must sort and drop
    // duplicates the same way.
    EXPECT_EQ((FlatSet<qint64>{9, 4, 9, 1}).values(), (Ids{1, 4, 9}));
}

TEST(FlatSet, ConstructionDoesNotChangeTheCallersList)
{
    const Ids input{3, 1, 2};
    const FlatSet<qint64> set(input);
    // Sorting works on the set's own copy; the caller's list keeps its order.
    EXPECT_EQ(input, (Ids{3, 1, 2}));
    EXPECT_EQ(set.values(), (Ids{1, 2, 3}));
}

TEST(FlatSet, Insert)
{
    struct Case
    {
        const char *name;
        Ids start;
        qint64 value;
        Ids expected;
    };
    const Case cases[] = {
        {"into empty", {}, 4, {4}},
        {"after the last", {1, 3}, 8, {1, 3, 8}},
        {"equal to the last", {1, 3}, 3, {1, 3}},
        {"equal to a middle value", {1, 3, 5}, 3, {1, 3, 5}},
        {"equal to the first", {1, 3, 5}, 1, {1, 3, 5}},
        {"into the middle", {1, 5}, 3, {1, 3, 5}},
        {"before the first", {2, 5}, -7, {-7, 2, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FlatSet<qint64> set(c.start);
        // Inserting a value that is already present leaves the set unchanged, whether it is first,
        // in the middle or last.
        set.insert(c.value);
        EXPECT_EQ(set.values(), c.expected);
    }
}

TEST(FlatSet, RemoveContainsAndIsEmptyOrContains)
{
    FlatSet<qint64> set{1, 4, 9};
    // Removing absent values, between, above or below the members, returns false and leaves the
    // set as it was.
    EXPECT_FALSE(set.remove(5));
    EXPECT_FALSE(set.remove(10));
    EXPECT_FALSE(set.remove(0));
    EXPECT_EQ(set.values(), (Ids{1, 4, 9}));
    EXPECT_TRUE(set.remove(4));
    EXPECT_EQ(set.values(), (Ids{1, 9}));
    EXPECT_TRUE(set.contains(9));
    EXPECT_FALSE(set.contains(4));

    const FlatSet<qint64> empty;
    EXPECT_FALSE(empty.contains(0));
    // isEmptyOrContains treats an empty set as matching every value, 0 and -3 alike, while a
    // non-empty set matches only its members.
    EXPECT_TRUE(empty.isEmptyOrContains(0));
    EXPECT_TRUE(empty.isEmptyOrContains(-3));
    const FlatSet<qint64> four{4};
    EXPECT_TRUE(four.isEmptyOrContains(4));
    EXPECT_FALSE(four.isEmptyOrContains(5));
}

TEST(FlatSet, CopiesDoNotSeeEachOthersChanges)
{
    FlatSet<qint64> a{1, 2};
    // b is a copy, so changes made to a afterwards must not reach it.
    const FlatSet<qint64> b = a;
    a.insert(3);
    a.remove(1);
    EXPECT_EQ(b.values(), (Ids{1, 2}));
    EXPECT_EQ(a.values(), (Ids{2, 3}));
    EXPECT_FALSE(a == b);
    // Equality compares contents, so a set built from 2 and 1 equals b.
    EXPECT_TRUE(b == (FlatSet<qint64>{2, 1}));
}

// One-byte enumeration values are ordered by the signed byte: a stored 0xFF
// (-1) comes before 0.
TEST(FlatSet, OneByteEnumerationsOrderBySignedByte)
{
    // Builds a PermissionState from any byte, including numbers that are not members, so only
    // ordering is tested.
    const auto raw = [](int v) { return PermissionState(static_cast<qint8>(v)); };
    FlatSet<PermissionState> set{raw(7), raw(1), raw(5), raw(1)};
    EXPECT_EQ(set.values(), (QList<PermissionState>{raw(1), raw(5), raw(7)}));

    set.insert(raw(-1));
    set.insert(raw(127));
    set.insert(raw(-128));
    // -128 and -1 sort before 1 and 127 sorts last, so the order follows the signed byte; by the
    // unsigned byte, 0xFF would be last.
    EXPECT_EQ(set.values(), (QList<PermissionState>{raw(-128), raw(-1), raw(1), raw(5), raw(7), raw(127)}));
    EXPECT_TRUE(set.contains(raw(-1)));
    EXPECT_FALSE(set.contains(raw(0)));
}

// Random operations checked against std::set.
TEST(FlatSet, RandomOperationsMatchAModel)
{
    // The fixed seed makes the 5000 steps the same on each run.
    QRandomGenerator random(12345);
    FlatSet<qint64> set;
    std::set<qint64> model;
    for (int i = 0; i < 5000; ++i) {
        // Values lie in -100 to 99, a small range, so inserts, removes and lookups often hit the
        // same values.
        const qint64 value = random.bounded(200) - 100;
        switch (random.bounded(3)) {
        case 0:
            set.insert(value);
            model.insert(value);
            break;
        case 1:
            // remove must return true exactly when the model erased one element.
            ASSERT_EQ(set.remove(value), model.erase(value) == 1);
            break;
        default:
            ASSERT_EQ(set.contains(value), model.count(value) == 1);
        }
    }
    // At the end the set's values must equal the model's contents in ascending order.
    EXPECT_EQ(set.values(), Ids(model.begin(), model.end()));
}

} // namespace
