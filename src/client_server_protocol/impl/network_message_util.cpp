/*
 * Encodes and decodes the id maps, memberships, entity pages and users-to-rooms chart that
 * synchronisation and presence messages carry as ByteArray arguments. Two layouts are used. Single
 * records are ArgLists read by index, and lists are ArgLists with one ByteArray per entry, read
 * through entriesFromByteArray and written through record_list_codec. The last-modified and
 * presence maps are instead fixed-size raw records read straight from the bytes. The chart nests
 * the other codecs, so its reader and writer call the last-modified and membership codecs on its
 * inner ByteArrays.
 */
#include "client_server_protocol/impl/network_message_util.h"

#include "client_server_protocol/impl/record_list_codec.h"

#include "persistent_data_entities/room/user_to_room_relation_set.h"

#include "qtaux/qtaux_core/serialization/byte_array_util.h"

#include <QtCore/QDebug>
#include <QtCore/QtEndian>

namespace client_server_protocol_impl {

namespace network_message_util {

// Two signed 64-bit values per record, the id at byte 0 and the time at byte 8, so 48 bytes hold
// three records.
constexpr qsizetype kLastModifiedRecordSize = 16;
// An 8-byte user id followed by one status byte.
constexpr qsizetype kPresenceRecordSize = 9;

// Reads every element of the outer list as a ByteArray and decodes it into a
// fresh entry; a failure logs "Wrong args:" with the outer list (after the
// entry reader's own log, when the entry did not decode).
template<typename Entry, typename Decode>
bool entriesFromByteArray(const QByteArray &bytes, QList<Entry> *entries, const Entry &freshEntry, Decode decode)
{
    ArgList args;
    if (!ArgList::fromByteArray(bytes, &args)) {
        qCritical() << "Cannot create args";
        return false;
    }
    // Built apart from *entries so that the caller's list stays as it was when any element fails
    // partway through.
    QList<Entry> result;
    for (qsizetype i = 0; i < args.count(); ++i) {
        QByteArray entryBytes;
        // Each element decodes into its own copy of freshEntry, so nothing the previous element's
        // decode left behind can carry over into the next one.
        Entry entry = freshEntry;
        if (!args.getByteArray(i, &entryBytes) || !decode(entryBytes, &entry)) {
            qCritical() << "Wrong args:" << args.toString();
            return false;
        }
        result.append(entry);
    }
    *entries = result;
    return true;
}

} // namespace network_message_util

bool NetworkMessageUtil::fromByteArray(const QByteArray &bytes, QMap<qint64, QByteArray> *idToBytes)
{
    ArgList args;
    if (!ArgList::fromByteArray(bytes, &args)) {
        qCritical() << "Cannot create args";
        return false;
    }
    // fromArgs reads pairs at i and i + 1, so a dangling key is rejected here before any pair is
    // read; five elements, for example, fail.
    if (args.count() % 2 != 0) {
        qCritical() << "Wrong args:" << args.toString();
        return false;
    }
    return fromArgs(args, idToBytes);
}

bool NetworkMessageUtil::fromArgs(const ArgList &args, QMap<qint64, QByteArray> *idToBytes)
{
    QMap<qint64, QByteArray> result;
    // Element i is the key and element i + 1 its value; the element count is checked only by
    // fromByteArray, not here.
    for (qsizetype i = 0; i < args.count(); i += 2) {
        qint64 id = 0;
        QByteArray value;
        if (!args.getInt64(i, &id) || !args.getByteArray(i + 1, &value)) {
            qCritical() << "Wrong args:" << args.toString();
            return false;
        }
        result.insert(id, value);
    }
    *idToBytes = result;
    return true;
}

QByteArray NetworkMessageUtil::toByteArray(const QMap<qint64, QByteArray> &idToBytes)
{
    return toArgs(idToBytes).toByteArray();
}

ArgList NetworkMessageUtil::toArgs(const QMap<qint64, QByteArray> &idToBytes)
{
    ArgList args;
    // QMap iterates in ascending key order, which gives the wire its sorted order; each entry adds
    // two elements, so the count is always even.
    for (auto it = idToBytes.cbegin(); it != idToBytes.cend(); ++it) {
        args.appendInt64(it.key());
        args.appendByteArray(it.value());
    }
    return args;
}

bool NetworkMessageUtil::fromByteArray(const QByteArray &bytes, QMap<qint64, qint64> *idToLastModifiedUtcMillis)
{
    // A 40-byte input, for example, fails here (40 % 16 = 8) instead of leaving an 8-byte tail
    // unread; empty input passes and gives an empty map.
    if (bytes.size() % network_message_util::kLastModifiedRecordSize != 0) {
        qCritical() << "Invalid byteArray.length():" << bytes.size();
        return false;
    }
    // From the last record to the first, so that of two records with one id
    // the one nearer the start is the one kept.
    QMap<qint64, qint64> result;
    const char *data = bytes.constData();
    // With 32 bytes the loop reads offset 16 and then offset 0: records (7, 200) at 0 and (7, 300)
    // at 16 leave 7 → 200, because the later insert, from offset 0, replaces.
    for (qsizetype offset = bytes.size() - network_message_util::kLastModifiedRecordSize; offset >= 0;
         offset -= network_message_util::kLastModifiedRecordSize) {
        result.insert(qFromLittleEndian<qint64>(data + offset), qFromLittleEndian<qint64>(data + offset + 8));
    }
    *idToLastModifiedUtcMillis = result;
    return true;
}

QByteArray NetworkMessageUtil::toByteArray(const QMap<qint64, qint64> &idToLastModifiedUtcMillis)
{
    QByteArray bytes;
    // Exactly 16 bytes per entry, matching the reader's record size; the reader takes both values
    // as little-endian, so appendInt64's output must follow that order.
    bytes.reserve(idToLastModifiedUtcMillis.size() * network_message_util::kLastModifiedRecordSize);
    for (auto it = idToLastModifiedUtcMillis.cbegin(); it != idToLastModifiedUtcMillis.cend(); ++it) {
        ByteArrayUtil::appendInt64(&bytes, it.key());
        ByteArrayUtil::appendInt64(&bytes, it.value());
    }
    return bytes;
}

bool NetworkMessageUtil::fromByteArray(const QByteArray &bytes, QMap<qint64, PresenceStatus> *userIdToPresenceStatus)
{
    QMap<qint64, PresenceStatus> result;
    const char *data = bytes.constData();
    // Stops when fewer than 9 bytes remain: 20 bytes give records at offsets 0 and 9 and leave 2
    // bytes unread, and empty bytes give an empty map.
    for (qsizetype offset = 0; bytes.size() - offset >= network_message_util::kPresenceRecordSize;
         offset += network_message_util::kPresenceRecordSize) {
        const qint64 userId = qFromLittleEndian<qint64>(data + offset);
        // Byte 8 of the record is taken as signed before PresenceStatus::fromInt maps it.
        const qint8 status = static_cast<qint8>(data[offset + 8]);
        result.insert(userId, PresenceStatus::fromInt(status));
    }
    *userIdToPresenceStatus = result;
    return true;
}

QByteArray NetworkMessageUtil::toByteArray(const QMap<qint64, PresenceStatus> &userIdToPresenceStatus)
{
    QByteArray bytes;
    bytes.reserve(userIdToPresenceStatus.size() * network_message_util::kPresenceRecordSize);
    for (auto it = userIdToPresenceStatus.cbegin(); it != userIdToPresenceStatus.cend(); ++it) {
        ByteArrayUtil::appendInt64(&bytes, it.key());
        // value().value() is the status number, written as the record's single byte.
        ByteArrayUtil::appendInt8(&bytes, it.value().value());
    }
    return bytes;
}

bool NetworkMessageUtil::fromByteArray(const QByteArray &bytes, UserToRoomRelation *relation)
{
    ArgList args;
    if (!ArgList::fromByteArray(bytes, &args)) {
        qCritical() << "Cannot create args";
        return false;
    }
    qint64 userId = 0;
    qint64 roomId = 0;
    QByteArray properties;
    // Elements are taken by index 0, 1 and 2 with no count check, so any element after the third
    // is not looked at.
    if (!args.getInt64(0, &userId) || !args.getInt64(1, &roomId) || !args.getByteArray(2, &properties)) {
        qCritical() << "Wrong args:" << args.toString();
        return false;
    }
    *relation = UserToRoomRelation(userId, roomId, UserToRoomRelationProperties::fromByteArray(properties));
    return true;
}

QByteArray NetworkMessageUtil::toByteArray(const UserToRoomRelation &relation)
{
    ArgList args;
    // The order must match the reader's indices: user id 0, room id 1, properties 2.
    args.appendInt64(relation.userId());
    args.appendInt64(relation.roomId());
    args.appendByteArray(relation.properties().toByteArray());
    return args.toByteArray();
}

bool NetworkMessageUtil::fromByteArray(const QByteArray &bytes, QList<UserToRoomRelation> *relations)
{
    // Reads through entriesFromByteArray, while the writer below uses record_list_codec; both use
    // one ByteArray element per relation, so the two forms agree.
    return network_message_util::entriesFromByteArray(
            bytes, relations, UserToRoomRelation(),
            [](const QByteArray &entryBytes, UserToRoomRelation *entry) { return fromByteArray(entryBytes, entry); });
}

QByteArray NetworkMessageUtil::toByteArray(const QList<UserToRoomRelation> &relations)
{
    return record_list_codec::toByteArray(relations,
                                          [](const UserToRoomRelation &relation) { return toByteArray(relation); });
}

bool NetworkMessageUtil::fromByteArray(const QByteArray &bytes, EntityPage *page)
{
    ArgList args;
    if (!ArgList::fromByteArray(bytes, &args)) {
        qCritical() << "Cannot create args";
        return false;
    }
    qint64 firstEntityId = 0;
    qint64 lastEntityId = 0;
    QByteArray checksum;
    // As with relations, only indices 0 to 2 are read; the checksum is kept as raw bytes and is
    // not checked against the ids.
    if (!args.getInt64(0, &firstEntityId) || !args.getInt64(1, &lastEntityId) || !args.getByteArray(2, &checksum)) {
        qCritical() << "Wrong args:" << args.toString();
        return false;
    }
    *page = EntityPage(firstEntityId, lastEntityId, checksum);
    return true;
}

QByteArray NetworkMessageUtil::toByteArray(const EntityPage &page)
{
    ArgList args;
    args.appendInt64(page.firstEntityId());
    args.appendInt64(page.lastEntityId());
    args.appendByteArray(page.checksum());
    return args.toByteArray();
}

bool NetworkMessageUtil::fromByteArray(const QByteArray &bytes, EntityPageList *pages)
{
    // Decoded into a local list first, so *pages is left as it was on failure and EntityPageList
    // is built only from a complete list.
    QList<EntityPage> list;
    if (!network_message_util::entriesFromByteArray(
                bytes, &list, EntityPage(),
                [](const QByteArray &entryBytes, EntityPage *entry) { return fromByteArray(entryBytes, entry); })) {
        return false;
    }
    *pages = EntityPageList(list);
    return true;
}

QByteArray NetworkMessageUtil::toByteArray(const EntityPageList &pages)
{
    return record_list_codec::toByteArray(pages.pages(), [](const EntityPage &page) { return toByteArray(page); });
}

bool NetworkMessageUtil::fromByteArray(const QByteArray &bytes, UsersToRoomsChart *chart)
{
    ArgList args;
    if (!ArgList::fromByteArray(bytes, &args)) {
        qCritical() << "Cannot create args";
        return false;
    }
    qint64 targetUserId = 0;
    QByteArray userPairsBytes;
    QByteArray roomPairsBytes;
    QByteArray relationsBytes;
    // Four elements by index: the target id, then three nested byte arrays, each in its own
    // codec's form.
    if (!args.getInt64(0, &targetUserId) || !args.getByteArray(1, &userPairsBytes)
        || !args.getByteArray(2, &roomPairsBytes) || !args.getByteArray(3, &relationsBytes)) {
        qCritical() << "Wrong args:" << args.toString();
        return false;
    }
    QMap<qint64, qint64> userIdToLastModifiedPairs;
    QMap<qint64, qint64> roomIdToLastModifiedPairs;
    QList<UserToRoomRelation> relations;
    // Each nested reader logs its own failure first, so a bad nested part gives that reader's log
    // followed by this one with the outer list.
    if (!fromByteArray(userPairsBytes, &userIdToLastModifiedPairs)
        || !fromByteArray(roomPairsBytes, &roomIdToLastModifiedPairs) || !fromByteArray(relationsBytes, &relations)) {
        qCritical() << "Wrong args:" << args.toString();
        return false;
    }
    *chart = UsersToRoomsChart(targetUserId, userIdToLastModifiedPairs, roomIdToLastModifiedPairs,
                               UserToRoomRelationSet(relations));
    return true;
}

QByteArray NetworkMessageUtil::toByteArray(const UsersToRoomsChart &chart)
{
    ArgList args;
    args.appendInt64(chart.targetUserId());
    // Each nested value is encoded to its own bytes first and carried as one ByteArray element, in
    // the order fromByteArray reads them back.
    args.appendByteArray(toByteArray(chart.userIdToLastModifiedPairs()));
    args.appendByteArray(toByteArray(chart.roomIdToLastModifiedPairs()));
    args.appendByteArray(toByteArray(chart.userToRoomRelations().relations()));
    return args.toByteArray();
}

} // namespace client_server_protocol_impl
