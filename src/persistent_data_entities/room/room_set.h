#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/room/room.h"

#include <QtCore/QList>
#include <QtCore/QString>

// Rooms in ascending order of their id, one per id.
class RoomSet
{
public:
    RoomSet() = default;
    // Takes the list and sorts it by id; of several rooms with one id the
    // first in the list is kept.
    explicit RoomSet(const QList<Room> &rooms);

    void normalize();
    // Inserts the room, or replaces the room with the same id.
    void insert(const Room &room);
    // Removes the room with that id, if any.
    void remove(qint64 roomId);
    // A copy of the room with that id, or the null room.
    Room find(qint64 roomId) const;

    FlatSet<qint64> roomIds() const;
    RoomSet roomsByRoomIds(const FlatSet<qint64> &roomIds) const;

    const QList<Room> &rooms() const { return m_rooms; }
    qsizetype size() const { return m_rooms.size(); }
    bool isEmpty() const { return m_rooms.isEmpty(); }
    QList<Room>::const_iterator begin() const { return m_rooms.cbegin(); }
    QList<Room>::const_iterator end() const { return m_rooms.cend(); }

    // "RoomSet[" and each room's own text, separated by ", ", then "]".
    QString toString() const;

private:
    QList<Room> m_rooms;
};
