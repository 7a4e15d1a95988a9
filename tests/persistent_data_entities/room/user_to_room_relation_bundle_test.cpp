/*
 * Checks UserToRoomRelationBundle, which holds all relations as one UserToRoomRelationSet and also
 * answers lookups by user id and by room id. Insert and remove must keep the full set and both
 * lookups in step. An insert with an existing key replaces the relation in every view, and
 * removing a user's last relation leaves an empty result for that user. A randomized test drives
 * the bundle and a std::map model through the same operations and compares each view with one
 * rebuilt from the model.
 */
#include "persistent_data_entities/room/user_to_room_relation_bundle.h"

#include "room/relation_pairs.h"

#include <gtest/gtest.h>

#include <QtCore/QRandomGenerator>

#include <map>
#include <set>

namespace {

// Only the pinned flag varies, so a replacing relation can be told apart from the one it replaced.
UserToRoomRelation pinnedRelation(qint64 userId, qint64 roomId, bool isPinned = false)
{
    UserToRoomRelationProperties properties;
    properties.setIsPinned(isPinned);
    return UserToRoomRelation(userId, roomId, properties);
}

TEST(UserToRoomRelationBundle, ConstructionBuildsBothIndexes)
{
    const UserToRoomRelationBundle bundle(UserToRoomRelationSet(
        QList<UserToRoomRelation>{pinnedRelation(1, 5), pinnedRelation(2, 5), pinnedRelation(1, 9), pinnedRelation(3, 7)}));
    EXPECT_EQ(relationPairsOf(bundle.all()), (RelationPairs{{1, 5}, {1, 9}, {2, 5}, {3, 7}}));
    EXPECT_EQ(relationPairsOf(bundle.relationsByUserId(1)), (RelationPairs{{1, 5}, {1, 9}}));
    EXPECT_EQ(relationPairsOf(bundle.relationsByRoomId(5)), (RelationPairs{{1, 5}, {2, 5}}));
    // An id with no relations gives an empty set, not an error.
    EXPECT_TRUE(bundle.relationsByUserId(4).isEmpty());
    EXPECT_TRUE(bundle.relationsByRoomId(6).isEmpty());
    // Results for several rooms come back as one set in (user, room) order; room 6 has no
    // relations and adds nothing.
    EXPECT_EQ(relationPairsOf(bundle.relationsByRoomIds(FlatSet<qint64>{9, 5, 6})), (RelationPairs{{1, 5}, {1, 9}, {2, 5}}));
    EXPECT_TRUE(bundle.relationsByRoomIds(FlatSet<qint64>()).isEmpty());
    EXPECT_EQ(bundle.toString(), QStringLiteral("UserToRoomRelationBundle[m_all.size()=4]"));
    EXPECT_EQ(UserToRoomRelationBundle().toString(), QStringLiteral("UserToRoomRelationBundle[m_all.size()=0]"));
}

TEST(UserToRoomRelationBundle, InsertReplacesEverywhere)
{
    UserToRoomRelationBundle bundle;
    bundle.insert(pinnedRelation(1, 5, false));
    // The second insert of (1, 5) must replace the first in the full set and in both indexes;
    // otherwise the by-user or by-room view would still show the unpinned copy.
    bundle.insert(pinnedRelation(1, 5, true));
    EXPECT_EQ(bundle.all().size(), 1);
    EXPECT_TRUE(bundle.all().find(1, 5).properties().isPinned());
    EXPECT_TRUE(bundle.relationsByUserId(1).find(1, 5).properties().isPinned());
    EXPECT_TRUE(bundle.relationsByRoomId(5).find(1, 5).properties().isPinned());
}

TEST(UserToRoomRelationBundle, RemovingTheOnlyRelationDropsTheEntries)
{
    UserToRoomRelationBundle bundle(UserToRoomRelationSet(QList<UserToRoomRelation>{pinnedRelation(1, 5), pinnedRelation(2, 5)}));
    // User 1 had only this relation, so its by-user result becomes empty, while room 5 keeps user
    // 2.
    bundle.remove(1, 5);
    EXPECT_TRUE(bundle.relationsByUserId(1).isEmpty());
    EXPECT_EQ(relationPairsOf(bundle.relationsByRoomId(5)), (RelationPairs{{2, 5}}));
    bundle.remove(1, 5); // absent: nothing changes
    bundle.remove(2, 5);
    EXPECT_TRUE(bundle.all().isEmpty());
    EXPECT_TRUE(bundle.relationsByRoomId(5).isEmpty());
}

// Random inserts and removals against a plain model: the bundle's set and
// both indexes must always agree with it, and with each other.
TEST(UserToRoomRelationBundle, RandomOperationsMatchAModel)
{
    // A fixed seed makes every run draw the same sequence, so a failure repeats.
    QRandomGenerator random(20240601);
    // std::map keeps its keys in (user, room) order, the order in which the bundle's sets iterate.
    std::map<std::pair<qint64, qint64>, bool> model; // (user, room) -> isPinned

    QList<UserToRoomRelation> initial;
    for (int i = 0; i < 40; ++i) {
        const qint64 userId = random.bounded(12);
        const qint64 roomId = random.bounded(12);
        const bool pinned = random.bounded(2) == 1;
        initial.append(pinnedRelation(userId, roomId, pinned));
        // emplace does nothing when the key is already present, matching the set's rule that
        // construction keeps the first duplicate.
        model.emplace(std::make_pair(userId, roomId), pinned); // the first of a pair is kept
    }
    UserToRoomRelationBundle bundle{UserToRoomRelationSet(initial)};

    // Rebuilds the expected content of every view from the model and asserts that the bundle
    // matches, including the properties read through the by-user and by-room results.
    const auto check = [&](int step) {
        SCOPED_TRACE(step);
        RelationPairs expectedAll;
        std::map<qint64, RelationPairs> expectedByUser;
        std::map<qint64, RelationPairs> expectedByRoom;
        for (const auto &[key, pinned] : model) {
            expectedAll.append(key);
            expectedByUser[key.first].append(key);
            expectedByRoom[key.second].append(key);
            ASSERT_EQ(bundle.all().find(key.first, key.second).properties().isPinned(), pinned);
        }
        ASSERT_EQ(relationPairsOf(bundle.all()), expectedAll);
        // The range -1 to 12 covers every drawn id, 0 to 11, plus ids that never occur, which must
        // give empty results.
        for (qint64 id = -1; id <= 12; ++id) {
            const UserToRoomRelationSet byUser = bundle.relationsByUserId(id);
            const UserToRoomRelationSet byRoom = bundle.relationsByRoomId(id);
            ASSERT_EQ(relationPairsOf(byUser), expectedByUser[id]) << "user " << id;
            ASSERT_EQ(relationPairsOf(byRoom), expectedByRoom[id]) << "room " << id;
            for (const UserToRoomRelation &r : byUser) {
                ASSERT_EQ(r.properties().isPinned(), model.at({r.userId(), r.roomId()}));
            }
            for (const UserToRoomRelation &r : byRoom) {
                ASSERT_EQ(r.properties().isPinned(), model.at({r.userId(), r.roomId()}));
            }
        }
        FlatSet<qint64> someRooms;
        RelationPairs expectedSome;
        // Selects rooms 0, 3, 6 and 9.
        for (qint64 roomId = 0; roomId < 12; roomId += 3) {
            someRooms.insert(roomId);
        }
        for (const auto &[key, pinned] : model) {
            if (someRooms.contains(key.second)) {
                expectedSome.append(key);
            }
        }
        ASSERT_EQ(relationPairsOf(bundle.relationsByRoomIds(someRooms)), expectedSome);
    };

    check(-1);
    for (int step = 0; step < 1500; ++step) {
        const qint64 userId = random.bounded(12);
        const qint64 roomId = random.bounded(12);
        // Three draws in five insert and the rest remove; a removal may hit an absent key, which
        // must change nothing.
        if (random.bounded(5) < 3) {
            const bool pinned = random.bounded(2) == 1;
            bundle.insert(pinnedRelation(userId, roomId, pinned));
            // Assigning through operator[] overwrites, matching insert's replace rule.
            model[{userId, roomId}] = pinned;
        } else {
            bundle.remove(userId, roomId);
            model.erase({userId, roomId});
        }
        // An ASSERT inside the lambda only returns from the lambda, so HasFatalFailure stops the
        // test after the first failing check; checking every 25 steps keeps the run short.
        if (step % 25 == 0) {
            check(step);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    check(1500);
}

} // namespace
