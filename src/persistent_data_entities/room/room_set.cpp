/*
 * Keeps a QList of rooms ascending by id with one room per id. Every change goes through the
 * sorted_record_list helpers, with roomIdOf as the key, so the order holds for find and indexOf.
 */
#include "persistent_data_entities/room/room_set.h"

#include "persistent_data_entities/entity_ids/sorted_record_list.h"

namespace {

qint64 roomIdOf(const Room &room)
{
    return room.roomId();
}

} // namespace

RoomSet::RoomSet(const QList<Room> &rooms)
    : m_rooms(rooms)
{
    // The member initializer copies the list as given, so this sort is needed before any lookup
    // relies on the order.
    normalize();
}

void RoomSet::normalize()
{
    sorted_record_list::normalize(&m_rooms, roomIdOf);
}

void RoomSet::insert(const Room &room)
{
    sorted_record_list::insertOrReplace(&m_rooms, room, roomIdOf);
}

void RoomSet::remove(qint64 roomId)
{
    sorted_record_list::remove(&m_rooms, roomId, roomIdOf);
}

Room RoomSet::find(qint64 roomId) const
{
    const qsizetype index = sorted_record_list::indexOf(m_rooms, roomId, roomIdOf);
    // A negative index means no room has that id; the default Room is the null marker.
    return index < 0 ? Room() : m_rooms.at(index);
}

FlatSet<qint64> RoomSet::roomIds() const
{
    FlatSet<qint64> ids;
    for (const Room &room : m_rooms) {
        ids.insert(room.roomId());
    }
    return ids;
}

RoomSet RoomSet::roomsByRoomIds(const FlatSet<qint64> &roomIds) const
{
    RoomSet result;
    for (const Room &room : m_rooms) {
        if (roomIds.contains(room.roomId())) {
            // Appends without normalizing: m_rooms is already ascending and unique, so the kept
            // subsequence stays ascending and unique too.
            result.m_rooms.append(room);
        }
    }
    return result;
}

QString RoomSet::toString() const
{
    QString text = QStringLiteral("RoomSet[");
    for (qsizetype i = 0; i < m_rooms.size(); ++i) {
        if (i > 0) {
            text += QLatin1String(", ");
        }
        text += m_rooms.at(i).toString();
    }
    text += QLatin1Char(']');
    return text;
}
