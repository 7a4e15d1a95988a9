/*
 * Holds and updates one room's discussion chart. The two modifiers, both guarded by canModifyWith,
 * keep the top-level ids, the parent-to-children sets and the creation times in step as messages
 * come and go. Byte conversion is handed to DiscussionChartSerializer.
 */
#include "persistent_data_entities/discussion_chart/discussion_chart.h"

#include "persistent_data_entities/discussion_chart/discussion_chart_serializer.h"
#include "persistent_data_entities/text_message/text_message.h"

#include <QtCore/QDebug>

DiscussionChart::DiscussionChart(qint64 roomId, const FlatSet<qint64> &topLevelTextMessageIds,
                                 const QMap<qint64, FlatSet<qint64>> &parentIdToChildTextMessageIds,
                                 const QMap<qint64, qint64> &textMessageIdToCreatedUtcMillis)
    : m_isNull(false)
    , m_roomId(roomId)
    , m_topLevelTextMessageIds(topLevelTextMessageIds)
    , m_parentIdToChildTextMessageIds(parentIdToChildTextMessageIds)
    , m_textMessageIdToCreatedUtcMillis(textMessageIdToCreatedUtcMillis)
{
}

FlatSet<qint64> DiscussionChart::childTextMessageIds(qint64 textMessageId) const
{
    // QMap::value gives a default-constructed, empty set when the id has no entry.
    return m_parentIdToChildTextMessageIds.value(textMessageId);
}

bool DiscussionChart::hasChildren(qint64 textMessageId) const
{
    // Tests for the key, not for a non-empty set, so a parent whose empty set came in from bytes
    // still counts.
    return m_parentIdToChildTextMessageIds.contains(textMessageId);
}

bool DiscussionChart::canModifyWith(const TextMessage &textMessage) const
{
    if (m_isNull) {
        qCritical() << "The modifier method cannot be called on a null DiscussionChart.";
        return false;
    }
    if (textMessage.roomId() != m_roomId) {
        qCritical() << "Wrong roomId";
        return false;
    }
    return true;
}

void DiscussionChart::onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(const TextMessage &textMessage)
{
    if (!canModifyWith(textMessage)) {
        return;
    }
    const qint64 textMessageId = textMessage.textMessageId();
    // A discussion message is recorded only under its parent, and the parent is marked top-level.
    // For example, message 7 under message 3 adds 3 to the top-level ids and 7 to the set of 3.
    if (textMessage.isInDiscussion()) {
        const qint64 parentId = textMessage.parentTextMessageId();
        m_topLevelTextMessageIds.insert(parentId);
        m_parentIdToChildTextMessageIds[parentId].insert(textMessageId);
    } else {
        m_topLevelTextMessageIds.insert(textMessageId);
    }
    m_textMessageIdToCreatedUtcMillis.insert(textMessageId, textMessage.createdUtcMillis());
}

void DiscussionChart::onTextMessageDeleted_usedByDiscussionChartCacheOnly(const TextMessage &textMessage)
{
    if (!canModifyWith(textMessage)) {
        return;
    }
    const qint64 textMessageId = textMessage.textMessageId();
    // Removed without a check. Removing an id that is not there changes nothing, so this also
    // serves a discussion message.
    m_topLevelTextMessageIds.remove(textMessageId);
    if (textMessage.isInDiscussion()) {
        const auto it = m_parentIdToChildTextMessageIds.find(textMessage.parentTextMessageId());
        if (it != m_parentIdToChildTextMessageIds.end()) {
            it->remove(textMessageId);
            // Dropping the emptied entry keeps hasChildren false once a parent's last discussion
            // message is deleted.
            if (it->values().isEmpty()) {
                m_parentIdToChildTextMessageIds.erase(it);
            }
        }
    }
    m_textMessageIdToCreatedUtcMillis.remove(textMessageId);
}

QByteArray DiscussionChart::toByteArray() const
{
    return DiscussionChartSerializer::toByteArray(*this);
}

DiscussionChart DiscussionChart::fromByteArray(const QByteArray &bytes)
{
    return DiscussionChartSerializer::fromByteArray(bytes);
}
