/*
 * Checks the chart's checksum, a SHA-1 over one byte stream. The stream holds a leading byte (1
 * for the null chart, 0 otherwise), the target user id, and the user and room last-modified pairs
 * ascending by id. Then come the relations, here user 1's before user 2's, each as user id, room
 * id and its properties' byte form, with every number as 8 little-endian bytes. The helpers build
 * two relations on room 10 whose only variable part is user 2's pinned flag, plus that 8-byte
 * form, so expected inputs can be assembled by hand.
 */
#include "persistent_data_entities/summary/users_to_rooms_chart.h"

#include <QtCore/QCryptographicHash>

#include <gtest/gtest.h>

namespace {

UserToRoomRelationSet relations(bool pinned)
{
    UserToRoomRelationProperties properties;
    properties.setIsPinned(pinned);
    return UserToRoomRelationSet({UserToRoomRelation(2, 10, properties),
                                  UserToRoomRelation(1, 10, UserToRoomRelationProperties())});
}

QByteArray le64(qint64 value)
{
    QByteArray bytes;
    for (int i = 0; i < 8; ++i) {
        // Byte i takes bits 8i to 8i+7, so the lowest byte comes first: le64(5) is 5 followed by
        // seven zero bytes.
        bytes.append(char((quint64(value) >> (8 * i)) & 0xFF));
    }
    return bytes;
}

} // namespace

TEST(UsersToRoomsChart, NullChartHashesItsNineBytes)
{
    // The null chart hashes a 1 followed by eight zero bytes.
    const QByteArray expected = QCryptographicHash::hash(QByteArray("\x01\0\0\0\0\0\0\0\0", 9), QCryptographicHash::Sha1);
    EXPECT_EQ(UsersToRoomsChart().checksum(), expected);
    EXPECT_EQ(UsersToRoomsChart().checksum().size(), 20);
}

TEST(UsersToRoomsChart, ChecksumInputFollowsTheDocumentedOrder)
{
    const UsersToRoomsChart chart(5, {{2, 200}, {1, 100}}, {{10, 1000}}, relations(true));
    QByteArray input("\x00", 1);
    input += le64(5);
    input += le64(1) + le64(100) + le64(2) + le64(200);
    input += le64(10) + le64(1000);
    input += le64(1) + le64(10) + UserToRoomRelationProperties().toByteArray();
    UserToRoomRelationProperties pinned;
    pinned.setIsPinned(true);
    input += le64(2) + le64(10) + pinned.toByteArray();
    EXPECT_EQ(chart.checksum(), QCryptographicHash::hash(input, QCryptographicHash::Sha1));
}

TEST(UsersToRoomsChart, EveryPartOfTheChartChangesTheChecksum)
{
    const UsersToRoomsChart base(5, {{1, 100}}, {{10, 1000}}, relations(false));
    const QList<UsersToRoomsChart> variants{
        UsersToRoomsChart(5, {{1, 100}}, {{10, 1000}}, relations(true)),
        UsersToRoomsChart(6, {{1, 100}}, {{10, 1000}}, relations(false)),
        UsersToRoomsChart(5, {{1, 101}}, {{10, 1000}}, relations(false)),
        UsersToRoomsChart(5, {{1, 100}}, {{11, 1000}}, relations(false)),
        UsersToRoomsChart(5, {{1, 100}}, {{10, 1000}}, UserToRoomRelationSet()),
    };
    for (const UsersToRoomsChart &variant : variants) {
        EXPECT_NE(variant.checksum(), base.checksum());
    }
    EXPECT_EQ(UsersToRoomsChart(5, {{1, 100}}, {{10, 1000}}, relations(false)).checksum(), base.checksum());
    // A chart of zero and empty parts still starts with byte 0, so it differs from the null chart.
    EXPECT_NE(UsersToRoomsChart(0, {}, {}, {}).checksum(), UsersToRoomsChart().checksum());
}

TEST(UsersToRoomsChart, DebugTextCountsEntries)
{
    EXPECT_EQ(UsersToRoomsChart().toString(), QStringLiteral("UsersToRoomsChart[Null]"));
    // Collections show only their sizes.
    EXPECT_EQ(UsersToRoomsChart(5, {{1, 100}, {2, 1}}, {{10, 1000}}, relations(false)).toString(),
              QStringLiteral("UsersToRoomsChart[m_targetUserId=5, m_userIdToLastModifiedPairs.size()=2, "
                             "m_roomIdToLastModifiedPairs.size()=1, m_userToRoomRelations.size()=2]"));
}
