#pragma once

#include "persistent_data_entities/entity_ids/entity_page.h"
#include "persistent_data_entities/entity_ids/entity_page_list.h"
#include "persistent_data_entities/presence/presence_status.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/summary/users_to_rooms_chart.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QtGlobal>

namespace client_server_protocol_impl {

// Codecs of the maps, pages, memberships and charts that synchronisation and
// presence messages carry in ByteArray arguments. Readers write their
// out-parameter only when they return true and keep nothing of what they read
// before a failure; they log every failure at critical level. Writers cannot
// fail.
//
// Stateless; any thread.
class NetworkMessageUtil
{
public:
    NetworkMessageUtil() = delete;

    // Id to byte array: an ArgList of Int64 key and ByteArray value per entry,
    // in ascending key order. Bytes that are no ArgList log "Cannot create
    // args"; an odd element count or a pair that is not (Int64, ByteArray)
    // logs "Wrong args:" with the list. A repeated key keeps the later value.
    static bool fromByteArray(const QByteArray &bytes, QMap<qint64, QByteArray> *idToBytes);
    static bool fromArgs(const ArgList &args, QMap<qint64, QByteArray> *idToBytes);
    static QByteArray toByteArray(const QMap<qint64, QByteArray> &idToBytes);
    static ArgList toArgs(const QMap<qint64, QByteArray> &idToBytes);

    // Id to last-modified time: raw 16-byte records, the id and then the time,
    // both signed 64-bit little-endian, in ascending id order. A length that
    // is not a multiple of 16 logs "Invalid byteArray.length():" with the
    // length. Where an id repeats, the record nearer the start wins.
    static bool fromByteArray(const QByteArray &bytes, QMap<qint64, qint64> *idToLastModifiedUtcMillis);
    static QByteArray toByteArray(const QMap<qint64, qint64> &idToLastModifiedUtcMillis);

    // Presence: raw 9-byte records, the user id (signed 64-bit little-endian)
    // and the status byte, in ascending user id order. Never fails: bytes
    // after the last whole record are ignored, an unknown status reads as
    // Undefined (with its own log), a repeated user id keeps the later status.
    static bool fromByteArray(const QByteArray &bytes, QMap<qint64, PresenceStatus> *userIdToPresenceStatus);
    static QByteArray toByteArray(const QMap<qint64, PresenceStatus> &userIdToPresenceStatus);

    // A membership: an ArgList of Int64 user id, Int64 room id and ByteArray
    // properties. The null state is not written; a relation read is never
    // null. Empty bytes fail ("Wrong args:").
    static bool fromByteArray(const QByteArray &bytes, UserToRoomRelation *relation);
    static QByteArray toByteArray(const UserToRoomRelation &relation);

    // Memberships: an ArgList with one ByteArray per relation, in list order.
    static bool fromByteArray(const QByteArray &bytes, QList<UserToRoomRelation> *relations);
    static QByteArray toByteArray(const QList<UserToRoomRelation> &relations);

    // A page: an ArgList of Int64 first id, Int64 last id and ByteArray
    // checksum. Empty bytes fail ("Wrong args:").
    static bool fromByteArray(const QByteArray &bytes, EntityPage *page);
    static QByteArray toByteArray(const EntityPage &page);

    // Pages: an ArgList with one ByteArray per page, in list order.
    static bool fromByteArray(const QByteArray &bytes, EntityPageList *pages);
    static QByteArray toByteArray(const EntityPageList &pages);

    // The chart: an ArgList of Int64 target user id, ByteArray user id to
    // last-modified map, ByteArray room id to last-modified map and ByteArray
    // membership list. The null state is not written; a chart read is never
    // null, and its memberships are sorted with repeats dropped. Empty bytes
    // fail ("Wrong args:").
    static bool fromByteArray(const QByteArray &bytes, UsersToRoomsChart *chart);
    static QByteArray toByteArray(const UsersToRoomsChart &chart);
};

} // namespace client_server_protocol_impl
