#pragma once

#include "persistent_data_entities/discussion_chart/discussion_chart.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QtGlobal>

class TextMessage;
class TextMessageDao;

namespace storage_cache_impl {

// Per room, the discussion chart: the top-level messages, the discussion
// messages under each of them and every message's creation time. A room is
// loaded on its first request and then follows every single write through the
// chart's own modifiers; writes in rooms not held load nothing. The owner
// clears the cache before each bulk delete. Kept in the storage cache's
// snapshot. Main thread only.
class DiscussionChartCache
{
public:
    // dao: the inner DAO; not owned.
    explicit DiscussionChartCache(TextMessageDao *dao);

    DiscussionChartCache(const DiscussionChartCache &) = delete;
    DiscussionChartCache &operator=(const DiscussionChartCache &) = delete;

    DiscussionChart discussionChartByRoomId(qint64 roomId);

    void onTextMessageInserted(const TextMessage &textMessage);
    // Follows a move between rooms or parents in both places.
    void onTextMessageUpdated(const TextMessage &textMessage, const TextMessage &oldTextMessage);
    void onTextMessageDeleted(const TextMessage &textMessage);

    void dropRoom(qint64 roomId) { m_hash.remove(roomId); }
    void clear() { m_hash.clear(); }

    // The number of rooms held.
    qsizetype size() const { return m_hash.size(); }
    bool isRoomLoaded(qint64 roomId) const { return m_hash.contains(roomId); }

    // Per held room, in the hash's order, the room id as Int64 and the chart
    // blob as ByteArray; no header, empty when no room is held.
    QByteArray toByteArray() const;
    // Replaces the content with the charts read from bytes (a later pair of
    // the same room wins). Returns false and changes nothing when a chart blob
    // is empty or damaged, or when a pair cannot be read (the reader's error
    // is then logged at critical level).
    [[nodiscard]] bool fromByteArray(const QByteArray &bytes);

private:
    TextMessageDao *m_dao;
    // Never null; each chart belongs to the room it is stored under.
    QHash<qint64, DiscussionChart> m_hash;
};

} // namespace storage_cache_impl
