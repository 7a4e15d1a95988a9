#include "storage/storage_cache/impl/unread_text_messages_summary_cache.h"

#include "persistent_data_entities/summary/unread_text_messages_summary.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "storage/storage_cache/impl/room_membership_reader.h"
#include "storage/storage_interface/dao/text_message_dao.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <iterator>

namespace storage_cache_impl {

namespace {

// The lists below are ascending and free of duplicates.
void insertSorted(QList<qint64> &ids, qint64 id)
{
    if (ids.isEmpty() || ids.constLast() < id) {
        ids.append(id);
        return;
    }
    const auto it = std::lower_bound(ids.cbegin(), ids.cend(), id);
    if (*it != id)
        ids.insert(it - ids.cbegin(), id);
}

void removeSorted(QList<qint64> &ids, qint64 id)
{
    const auto it = std::lower_bound(ids.cbegin(), ids.cend(), id);
    if (it != ids.cend() && *it == id)
        ids.removeAt(it - ids.cbegin());
}

} // namespace

UnreadTextMessagesSummaryCache::UnreadTextMessagesSummaryCache(TextMessageDao *dao,
                                                               RoomMembershipReader *membership)
    : m_dao(dao)
    , m_membership(membership)
{
}

UnreadTextMessagesSummary UnreadTextMessagesSummaryCache::unreadTextMessagesSummaryByUserId(qint64 userId)
{
    auto it = m_hash.constFind(userId);
    if (it == m_hash.cend()) {
        const UnreadTextMessagesSummary loaded = m_dao->unreadTextMessagesSummaryByUserId(userId);
        it = m_hash.insert(userId, loaded.roomIdToUnreadTextMessageIds());
    }
    return UnreadTextMessagesSummary(userId, *it);
}

void UnreadTextMessagesSummaryCache::onTextMessageInserted(const TextMessage &textMessage)
{
    if (m_hash.isEmpty())
        return;
    const FlatSet<qint64> memberIds = m_membership->memberIdsByRoomId(textMessage.roomId());
    const qint64 roomId = textMessage.roomId();
    const qint64 textMessageId = textMessage.textMessageId();
    const auto &readTimestamps = textMessage.properties().textMessageReadTimestamps();
    for (auto userIt = m_hash.begin(); userIt != m_hash.end(); ++userIt) {
        if (!memberIds.contains(userIt.key()))
            continue;
        RoomIdToUnreadIds &rooms = userIt.value();
        if (readTimestamps.contains(userIt.key())) {
            const auto roomIt = rooms.find(roomId);
            if (roomIt == rooms.end())
                continue;
            removeSorted(*roomIt, textMessageId);
            if (roomIt->isEmpty())
                rooms.erase(roomIt);
        } else {
            insertSorted(rooms[roomId], textMessageId);
        }
    }
}

void UnreadTextMessagesSummaryCache::onTextMessageUpdated(const TextMessage &textMessage,
                                                          const TextMessage &oldTextMessage)
{
    onTextMessageDeleted(oldTextMessage);
    onTextMessageInserted(textMessage);
}

void UnreadTextMessagesSummaryCache::onTextMessageDeleted(const TextMessage &textMessage)
{
    const qint64 roomId = textMessage.roomId();
    for (auto userIt = m_hash.begin(); userIt != m_hash.end(); ++userIt) {
        const auto roomIt = userIt->find(roomId);
        if (roomIt == userIt->end())
            continue;
        removeSorted(*roomIt, textMessage.textMessageId());
        if (roomIt->isEmpty())
            userIt->erase(roomIt);
    }
}

void UnreadTextMessagesSummaryCache::onTextMessageReadTimestampsSet(const FlatSet<qint64> &textMessageIds,
                                                                    qint64 userId)
{
    const auto userIt = m_hash.find(userId);
    if (userIt == m_hash.end())
        return;
    for (auto roomIt = userIt->begin(); roomIt != userIt->end();) {
        for (const qint64 textMessageId : textMessageIds.values())
            removeSorted(*roomIt, textMessageId);
        if (roomIt->isEmpty())
            roomIt = userIt->erase(roomIt);
        else
            ++roomIt;
    }
}

void UnreadTextMessagesSummaryCache::onUnreadTextMessagesInRoomRead(qint64 roomId, qint64 userId)
{
    const auto userIt = m_hash.find(userId);
    if (userIt != m_hash.end())
        userIt->remove(roomId);
}

QByteArray UnreadTextMessagesSummaryCache::toByteArray() const
{
    ArgList args;
    for (auto it = m_hash.cbegin(); it != m_hash.cend(); ++it)
        args.appendByteArray(UnreadTextMessagesSummary(it.key(), it.value()).toByteArray());
    return args.toByteArray();
}

bool UnreadTextMessagesSummaryCache::fromByteArray(const QByteArray &bytes)
{
    ArgReader reader(bytes);
    QHash<qint64, RoomIdToUnreadIds> hash;
    while (reader.hasNext()) {
        const UnreadTextMessagesSummary summary = UnreadTextMessagesSummary::fromByteArray(reader.readByteArray());
        if (summary.isNull())
            return false;
        // The parser sorts each room's ids, but may keep a room whose list is
        // empty; such a room has nothing unread and gets no entry here.
        RoomIdToUnreadIds rooms = summary.roomIdToUnreadTextMessageIds();
        for (auto roomIt = rooms.begin(); roomIt != rooms.end();)
            roomIt = roomIt->isEmpty() ? rooms.erase(roomIt) : std::next(roomIt);
        hash.insert(summary.userId(), rooms);
    }
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    m_hash = hash;
    return true;
}

} // namespace storage_cache_impl
