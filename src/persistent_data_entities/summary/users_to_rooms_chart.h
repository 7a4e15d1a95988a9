#pragma once

#include "persistent_data_entities/room/user_to_room_relation_set.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// For one target user: a set of users and a set of rooms with their
// last-modified times, and the memberships among them. A null chart in an
// answer stands for a chart that has not changed since the client's copy.
class UsersToRoomsChart
{
public:
    // The null chart.
    UsersToRoomsChart() = default;
    UsersToRoomsChart(qint64 targetUserId, const QMap<qint64, qint64> &userIdToLastModifiedPairs,
                      const QMap<qint64, qint64> &roomIdToLastModifiedPairs,
                      const UserToRoomRelationSet &userToRoomRelations);

    bool isNull() const { return m_isNull; }
    qint64 targetUserId() const { return m_targetUserId; }
    const QMap<qint64, qint64> &userIdToLastModifiedPairs() const { return m_userIdToLastModifiedPairs; }
    const QMap<qint64, qint64> &roomIdToLastModifiedPairs() const { return m_roomIdToLastModifiedPairs; }
    const UserToRoomRelationSet &userToRoomRelations() const { return m_userToRoomRelations; }

    // The 20-byte SHA-1 over the null flag (one byte), the target user id,
    // the user pairs, the room pairs and each relation's user id, room id and
    // properties blob, integers as 8 little-endian bytes, in ascending order,
    // without separators or counts.
    QByteArray checksum() const;

    // Counts of entries only.
    QString toString() const;

private:
    bool m_isNull = true;
    qint64 m_targetUserId = 0;
    QMap<qint64, qint64> m_userIdToLastModifiedPairs;
    QMap<qint64, qint64> m_roomIdToLastModifiedPairs;
    UserToRoomRelationSet m_userToRoomRelations;
};
