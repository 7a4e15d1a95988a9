#include "storage/storage_cache/impl/user_ids_by_room_id_cache.h"

#include "persistent_data_entities/text_message/text_message.h"
#include "storage/storage_interface/dao/text_message_dao.h"

namespace storage_cache_impl {

UserIdsByRoomIdCache::UserIdsByRoomIdCache(TextMessageDao *dao)
    : m_dao(dao)
{
}

FlatSet<qint64> UserIdsByRoomIdCache::selectUserIdsWhoCreatedTextMessagesInRoom(qint64 roomId)
{
    const auto it = m_hash.constFind(roomId);
    if (it != m_hash.cend())
        return *it;
    const FlatSet<qint64> userIds = m_dao->selectUserIdsWhoCreatedTextMessagesInRoom(roomId);
    m_hash.insert(roomId, userIds);
    return userIds;
}

void UserIdsByRoomIdCache::onTextMessageInserted(const TextMessage &textMessage)
{
    // Loaded after the write, so the DAO's answer already holds the author;
    // the insert below is then a no-op.
    selectUserIdsWhoCreatedTextMessagesInRoom(textMessage.roomId());
    m_hash[textMessage.roomId()].insert(textMessage.userId());
}

void UserIdsByRoomIdCache::onTextMessageUpdated(const TextMessage &textMessage, const TextMessage &oldTextMessage)
{
    if (textMessage.hasSameIds(oldTextMessage))
        return;
    m_hash.remove(oldTextMessage.roomId());
    onTextMessageInserted(textMessage);
}

void UserIdsByRoomIdCache::onTextMessageDeleted(const TextMessage &textMessage)
{
    m_hash.remove(textMessage.roomId());
}

} // namespace storage_cache_impl
