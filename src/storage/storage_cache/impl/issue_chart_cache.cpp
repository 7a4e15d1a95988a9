/*
 * Caches issue charts of the inner DAO in an LRU keyed by a completed filter, in which an empty
 * room list has been replaced by every room id from the membership reader. The write hooks never
 * update a chart; any insert, update or delete involving an issue message empties the whole cache.
 */
#include "storage/storage_cache/impl/issue_chart_cache.h"

#include "persistent_data_entities/text_message/text_message.h"
#include "storage/storage_cache/impl/room_membership_reader.h"
#include "storage/storage_interface/dao/text_message_dao.h"

namespace storage_cache_impl {

IssueChartCache::IssueChartCache(TextMessageDao *dao, RoomMembershipReader *membership)
    : m_dao(dao)
    , m_hash(MaxFilters)
    , m_membership(membership)
{
}

IssueChart IssueChartCache::issueChart(const IssueFilter &issueFilter)
{
    // The room list is read at call time. A room added later therefore yields a different key and
    // a fresh DAO query, not a stale chart.
    const FlatSet<qint64> roomIds = issueFilter.roomIds().values().isEmpty()
                                        ? m_membership->allRoomIds()
                                        : issueFilter.roomIds();
    const IssueFilter key(issueFilter.creatorUserIds(), roomIds, issueFilter.assigneeUserIds(),
                          issueFilter.issueTypes(), issueFilter.issueStatuses(), issueFilter.priorities(),
                          issueFilter.includeIssuesWithoutAssignees());
    if (const IssueChart *chart = m_hash.find(key))
        return *chart;
    // The DAO is asked with the completed key, not with the caller's filter.
    const IssueChart chart = m_dao->issueChart(key);
    m_hash.insert(key, chart);
    return chart;
}

void IssueChartCache::onTextMessageInserted(const TextMessage &textMessage)
{
    if (textMessage.textMessageType() == TextMessageType::Issue)
        clear();
}

void IssueChartCache::onTextMessageUpdated(const TextMessage &textMessage, const TextMessage &oldTextMessage)
{
    // Either side being an issue counts, so a message turned into or out of an issue also clears
    // every chart.
    if (oldTextMessage.textMessageType() == TextMessageType::Issue
        || textMessage.textMessageType() == TextMessageType::Issue)
        clear();
}

void IssueChartCache::onTextMessageDeleted(const TextMessage &textMessage)
{
    if (textMessage.textMessageType() == TextMessageType::Issue)
        clear();
}

} // namespace storage_cache_impl
