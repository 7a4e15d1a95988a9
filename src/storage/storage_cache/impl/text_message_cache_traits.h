#pragma once

#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "storage/storage_interface/dao/text_message_dao.h"

#include <QtCore/QtGlobal>

namespace storage_cache_impl {

// What the per-room caches shared by several entity kinds
// (EntityIdToLastModifiedCache, SummaryChecksumCache) need to know of text
// messages. The entity must also offer roomId() and lastModifiedUtcMillis().
struct TextMessageCacheTraits
{
    using Entity = TextMessage;
    using Dao = TextMessageDao;

    static qint64 entityId(const TextMessage &textMessage) { return textMessage.textMessageId(); }

    // The room's complete id-to-last-modified map as the DAO answers it.
    static EntityIdToLastModifiedMap idToLastModifiedMap(TextMessageDao *dao, qint64 roomId)
    {
        return dao->textMessageIdToLastModifiedMap(roomId);
    }
};

} // namespace storage_cache_impl
