#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QHash>
#include <QtCore/QtGlobal>

class TextMessage;
class TextMessageDao;

namespace storage_cache_impl {

// Per room, the ids of the users who created at least one text message in
// it, ascending. A room is loaded on its first request; an insert loads its
// room too, so that the new author can be added. A delete forgets the room,
// since its author may have no message left there. Main thread only.
class UserIdsByRoomIdCache
{
public:
    // dao: the inner DAO; not owned.
    explicit UserIdsByRoomIdCache(TextMessageDao *dao);

    UserIdsByRoomIdCache(const UserIdsByRoomIdCache &) = delete;
    UserIdsByRoomIdCache &operator=(const UserIdsByRoomIdCache &) = delete;

    FlatSet<qint64> selectUserIdsWhoCreatedTextMessagesInRoom(qint64 roomId);

    // May load the room from the DAO (StorageException passes through).
    void onTextMessageInserted(const TextMessage &textMessage);
    void onTextMessageUpdated(const TextMessage &textMessage, const TextMessage &oldTextMessage);
    void onTextMessageDeleted(const TextMessage &textMessage);

    void dropRoom(qint64 roomId) { m_hash.remove(roomId); }
    void clear() { m_hash.clear(); }

    // The number of rooms held.
    qsizetype size() const { return m_hash.size(); }
    bool isRoomLoaded(qint64 roomId) const { return m_hash.contains(roomId); }

private:
    TextMessageDao *m_dao;
    QHash<qint64, FlatSet<qint64>> m_hash;
};

} // namespace storage_cache_impl
