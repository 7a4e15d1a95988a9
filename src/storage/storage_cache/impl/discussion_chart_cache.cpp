/*
 * Holds one DiscussionChart per room. A chart is loaded from the inner text message DAO on its
 * first request and afterwards changed by the write hooks through the chart's own modifiers; rooms
 * not held ignore writes. An update is handled as a delete of the old message followed by an
 * insert of the new one, so a move between rooms or parents touches both charts. toByteArray and
 * fromByteArray save and restore the whole hash as pairs of room id and chart blob, and a restore
 * is all or nothing.
 */
#include "storage/storage_cache/impl/discussion_chart_cache.h"

#include "persistent_data_entities/text_message/text_message.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "storage/storage_interface/dao/text_message_dao.h"

#include <QtCore/QDebug>

namespace storage_cache_impl {

DiscussionChartCache::DiscussionChartCache(TextMessageDao *dao)
    : m_dao(dao)
{
}

DiscussionChart DiscussionChartCache::discussionChartByRoomId(qint64 roomId)
{
    const auto it = m_hash.constFind(roomId);
    if (it != m_hash.cend())
        return *it;
    const DiscussionChart chart = m_dao->discussionChartByRoomId(roomId);
    m_hash.insert(roomId, chart);
    return chart;
}

void DiscussionChartCache::onTextMessageInserted(const TextMessage &textMessage)
{
    const auto it = m_hash.find(textMessage.roomId());
    if (it == m_hash.end())
        return;
    const qint64 parentTextMessageId = textMessage.parentTextMessageId();
    // Computed before the modifier runs, because the modifier itself lists the parent. A message
    // outside any discussion counts as having its parent present.
    const bool isParentInRoom = !textMessage.isInDiscussion()
                                || it->textMessageIdToCreatedUtcMillis().contains(parentTextMessageId);
    it->onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(textMessage);
    if (!isParentInRoom) {
        // The modifier lists the parent among the top-level messages, but a
        // parent without a row in the room (deleted together with its
        // author's messages) is no top-level message of the room.
        const TextMessage absentParent(parentTextMessageId, textMessage.userId(), textMessage.roomId(), 0,
                                       TextMessageType::Regular, TextMarkupType::TextPlain, QString(),
                                       TextMessageProperties(), 0, 0);
        // The placeholder carries the parent id and the reply's user and room, with zero times and
        // empty text. It goes through the same delete modifier a real deletion uses.
        it->onTextMessageDeleted_usedByDiscussionChartCacheOnly(absentParent);
    }
}

void DiscussionChartCache::onTextMessageUpdated(const TextMessage &textMessage, const TextMessage &oldTextMessage)
{
    // The old message is removed before the new one is added. Within one room both calls address
    // the same id, so this order decides which version the chart ends with.
    onTextMessageDeleted(oldTextMessage);
    onTextMessageInserted(textMessage);
}

void DiscussionChartCache::onTextMessageDeleted(const TextMessage &textMessage)
{
    const auto it = m_hash.find(textMessage.roomId());
    if (it != m_hash.end())
        it->onTextMessageDeleted_usedByDiscussionChartCacheOnly(textMessage);
}

QByteArray DiscussionChartCache::toByteArray() const
{
    // Pairs follow QHash order, so equal caches may produce different bytes. Reading them back
    // does not depend on the order, since each room id appears once.
    ArgList args;
    for (auto it = m_hash.cbegin(); it != m_hash.cend(); ++it) {
        args.appendInt64(it.key());
        args.appendByteArray(it->toByteArray());
    }
    return args.toByteArray();
}

bool DiscussionChartCache::fromByteArray(const QByteArray &bytes)
{
    ArgReader reader(bytes);
    // Charts are gathered into a local hash and assigned only at the end, so every early return
    // leaves m_hash untouched.
    QHash<qint64, DiscussionChart> hash;
    while (reader.hasNext()) {
        const qint64 roomId = reader.readInt64();
        const DiscussionChart chart = DiscussionChart::fromByteArray(reader.readByteArray());
        // A null chart stands for an empty or damaged blob.
        if (chart.isNull())
            return false;
        if (chart.roomId() != roomId) {
            // The modifiers refuse a chart of another room, so such a chart
            // could never follow the writes of the room it is stored under.
            qCritical() << "Wrong roomId of DiscussionChart:" << chart.roomId() << "stored under" << roomId;
            return false;
        }
        hash.insert(roomId, chart);
    }
    // The reader's error is checked only after the loop, and the charts gathered so far are then
    // discarded.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    m_hash = hash;
    return true;
}

} // namespace storage_cache_impl
