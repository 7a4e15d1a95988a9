/*
 * Checks the two ordered room collections: RoomSet, keyed by room id, and UserToRoomRelationSet,
 * keyed by the (user id, room id) pair. Each test builds a set from a list that holds duplicates,
 * then inserts, removes and looks up entries, and compares iteration order through idsOf and
 * relationPairsOf, which reduce a set to its keys. Both sets must iterate in ascending key order.
 * At construction they keep the first of duplicate keys, but insert replaces an existing entry.
 * Removing an absent key changes nothing, and a failed find returns a null record with zero ids.
 */
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"

#include "room/relation_pairs.h"

#include <gtest/gtest.h>

namespace {

Room makeRoom(qint64 id, const QString &name = QString())
{
    // An empty name becomes "room" plus the id, so makeRoom(3) is named room3; the type is always
    // Public and both timestamps are zero.
    return Room(id, RoomType::Public, name.isEmpty() ? QStringLiteral("room%1").arg(id) : name, RoomProperties(), 0, 0);
}

// Only the moderator flag varies, so two relations with the same key but different flags show
// which copy the set kept.
UserToRoomRelation moderatorRelation(qint64 userId, qint64 roomId, bool isModerator = false)
{
    UserToRoomRelationProperties properties;
    properties.setIsModerator(isModerator);
    return UserToRoomRelation(userId, roomId, properties);
}

QList<qint64> idsOf(const RoomSet &set)
{
    QList<qint64> ids;
    for (const Room &room : set) {
        ids.append(room.roomId());
    }
    return ids;
}

TEST(RoomSet, ConstructionInsertRemoveFind)
{
    // Two rooms share id 5; construction keeps the one listed first, unlike insert below.
    RoomSet set(QList<Room>{makeRoom(5, QStringLiteral("first")), makeRoom(1), makeRoom(5, QStringLiteral("second"))});
    EXPECT_EQ(idsOf(set), (QList<qint64>{1, 5}));
    EXPECT_EQ(set.find(5).roomName(), QStringLiteral("first"));

    // Inserting an existing id replaces the stored room, so the size stays 2.
    set.insert(makeRoom(5, QStringLiteral("replaced")));
    EXPECT_EQ(set.size(), 2);
    EXPECT_EQ(set.find(5).roomName(), QStringLiteral("replaced"));
    set.insert(makeRoom(3));
    set.insert(makeRoom(9));
    set.insert(makeRoom(-2));
    EXPECT_EQ(idsOf(set), (QList<qint64>{-2, 1, 3, 5, 9}));

    // Id 4 was never present; removing it must leave the set unchanged.
    set.remove(4);
    set.remove(3);
    EXPECT_EQ(idsOf(set), (QList<qint64>{-2, 1, 5, 9}));
    EXPECT_TRUE(set.find(3).isNull());
    EXPECT_EQ(set.find(3).roomId(), 0);

    EXPECT_EQ(set.roomIds().values(), (QList<qint64>{-2, 1, 5, 9}));
    // Ids not in the set, like 100, are skipped, and the result follows the set's ascending order
    // rather than the argument's.
    EXPECT_EQ(idsOf(set.roomsByRoomIds(FlatSet<qint64>{9, 1, 100})), (QList<qint64>{1, 9}));
}

TEST(RoomSet, ToString)
{
    EXPECT_EQ(RoomSet().toString(), QStringLiteral("RoomSet[]"));
    const RoomSet set(QList<Room>{makeRoom(2), makeRoom(1)});
    // Entries print in id order, room 1 before room 2, although the list gave 2 first.
    EXPECT_EQ(set.toString(),
              QStringLiteral("RoomSet[") + makeRoom(1).toString() + QStringLiteral(", ") + makeRoom(2).toString() + QLatin1Char(']'));
}

TEST(UserToRoomRelationSet, OrderAndLookups)
{
    UserToRoomRelationSet set(QList<UserToRoomRelation>{moderatorRelation(2, 5), moderatorRelation(1, 9), moderatorRelation(1, 5, true),
                                                        moderatorRelation(1, 5, false)});
    // Ordered by user id, then room id; the two (1, 5) entries collapse to one.
    EXPECT_EQ(relationPairsOf(set), (RelationPairs{{1, 5}, {1, 9}, {2, 5}}));
    EXPECT_TRUE(set.find(1, 5).properties().isModerator()); // the first of the duplicates

    EXPECT_TRUE(set.find(2, 9).isNull());
    EXPECT_EQ(set.find(2, 9).userId(), 0);
    EXPECT_EQ(set.find(2, 9).roomId(), 0);

    // (1, 5) already exists, so insert overwrites its properties without growing the set.
    set.insert(moderatorRelation(1, 5, false));
    EXPECT_EQ(set.size(), 3);
    EXPECT_FALSE(set.find(1, 5).properties().isModerator());
    set.insert(moderatorRelation(0, 100));
    set.insert(moderatorRelation(1, 7));
    set.insert(moderatorRelation(3, 1));
    EXPECT_EQ(relationPairsOf(set), (RelationPairs{{0, 100}, {1, 5}, {1, 7}, {1, 9}, {2, 5}, {3, 1}}));
    set.remove(1, 7);
    set.remove(1, 8);
    EXPECT_EQ(relationPairsOf(set), (RelationPairs{{0, 100}, {1, 5}, {1, 9}, {2, 5}, {3, 1}}));

    // userIds and roomIds are deduplicated and ascending; room 5 is used by two users but is
    // listed once.
    EXPECT_EQ(set.userIds().values(), (QList<qint64>{0, 1, 2, 3}));
    EXPECT_EQ(set.roomIds().values(), (QList<qint64>{1, 5, 9, 100}));
}

TEST(UserToRoomRelationSet, RoomIdToUserIds)
{
    const UserToRoomRelationSet set(QList<UserToRoomRelation>{moderatorRelation(1, 5), moderatorRelation(2, 5), moderatorRelation(1, 9)});
    // Room 5 has users 1 and 2, room 9 only user 1; rooms without relations get no key, so an
    // empty set gives an empty map.
    const QMap<qint64, FlatSet<qint64>> map = set.roomIdToUserIds();
    EXPECT_EQ(map.keys(), (QList<qint64>{5, 9}));
    EXPECT_EQ(map.value(5).values(), (QList<qint64>{1, 2}));
    EXPECT_EQ(map.value(9).values(), (QList<qint64>{1}));
    EXPECT_TRUE(UserToRoomRelationSet().roomIdToUserIds().isEmpty());
}

TEST(UserToRoomRelationSet, ToString)
{
    EXPECT_EQ(UserToRoomRelationSet().toString(), QStringLiteral("UserToRoomRelationSet[]"));
    const UserToRoomRelationSet set(QList<UserToRoomRelation>{moderatorRelation(2, 5), moderatorRelation(1, 9, true)});
    // Each entry prints as user:room:properties in key order, so 1:9 comes before 2:5.
    EXPECT_EQ(set.toString(), QStringLiteral("UserToRoomRelationSet[1:9:") + moderatorRelation(1, 9, true).properties().toString()
                                  + QStringLiteral(", 2:5:") + moderatorRelation(2, 5).properties().toString()
                                  + QLatin1Char(']'));
}

} // namespace
