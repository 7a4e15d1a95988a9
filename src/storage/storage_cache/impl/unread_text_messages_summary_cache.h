#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QtGlobal>

class TextMessage;
class TextMessageDao;
class UnreadTextMessagesSummary;

namespace storage_cache_impl {

class RoomMembershipReader;

// Per user, the ids of the text messages the user has not read, per room:
// the messages of the rooms the user belongs to that carry no read timestamp
// of the user. A user is loaded from the inner DAO once and then follows the
// message writes, the read-timestamp writes and the membership changes
// reported to it; the owner clears the cache before each bulk delete.
//
// Memberships are read through the storage cache's membership reader (in
// memory there). A user who
// joins or leaves a room is dropped and loaded again on the next request, so
// that the messages of a joined room are counted and those of a left room are
// not. Users are added only by requests and by fromByteArray().
//
// Main thread only.
class UnreadTextMessagesSummaryCache
{
public:
    // dao: the inner DAO; membership: the memberships of the rooms. Neither
    // is owned.
    UnreadTextMessagesSummaryCache(TextMessageDao *dao, RoomMembershipReader *membership);

    UnreadTextMessagesSummaryCache(const UnreadTextMessagesSummaryCache &) = delete;
    UnreadTextMessagesSummaryCache &operator=(const UnreadTextMessagesSummaryCache &) = delete;

    // Never null, also when the DAO's answer was.
    UnreadTextMessagesSummary unreadTextMessagesSummaryByUserId(qint64 userId);

    // Adds the message to the held members of its room that have not read
    // it, and removes it for those that have. Reads the room's memberships
    // (StorageException passes through).
    void onTextMessageInserted(const TextMessage &textMessage);
    void onTextMessageUpdated(const TextMessage &textMessage, const TextMessage &oldTextMessage);
    void onTextMessageDeleted(const TextMessage &textMessage);
    // After the user's read timestamps were set on these messages.
    void onTextMessageReadTimestampsSet(const FlatSet<qint64> &textMessageIds, qint64 userId);
    // After every message of the room was marked read by the user.
    void onUnreadTextMessagesInRoomRead(qint64 roomId, qint64 userId);
    // After the user joined or left a room: the user is loaded anew on the
    // next request.
    void onRoomMembershipChanged(qint64 userId) { m_hash.remove(userId); }

    void clear() { m_hash.clear(); }

    // The number of users held.
    qsizetype size() const { return m_hash.size(); }
    bool isUserLoaded(qint64 userId) const { return m_hash.contains(userId); }

    // Per held user, in the hash's order, one ByteArray element holding
    // UnreadTextMessagesSummary::toByteArray of the user; no header, empty
    // when no user is held.
    QByteArray toByteArray() const;
    // Replaces the content with the users read from bytes (a later blob of
    // the same user wins). Returns false and changes nothing when an element
    // is no summary; a reader error is also logged at critical level.
    [[nodiscard]] bool fromByteArray(const QByteArray &bytes);

private:
    // room id -> unread text message ids, ascending; rooms with nothing
    // unread have no entry.
    using RoomIdToUnreadIds = QMap<qint64, QList<qint64>>;

    TextMessageDao *m_dao;
    QHash<qint64, RoomIdToUnreadIds> m_hash;
    RoomMembershipReader *m_membership;
};

} // namespace storage_cache_impl
