#pragma once

#include "persistent_data_entities/issue_board/issue_chart.h"
#include "persistent_data_entities/issue_board/issue_filter.h"
#include "storage/storage_cache/impl/lru_cache.h"

#include <QtCore/QtGlobal>

class TextMessage;
class TextMessageDao;

namespace storage_cache_impl {

class RoomMembershipReader;

// Per issue filter, the issue chart the inner DAO answers for it. A filter
// without rooms is completed with the ids of all rooms at the time of the
// call, so SQLite always gets an explicit room list and filters that differ
// only in "no rooms" versus "every room" share an entry. Not maintained
// incrementally: any write of an issue message drops every chart.
//
// Filters come from clients, so at most MaxFilters charts are held, the least
// recently used forgotten first. Main thread only.
class IssueChartCache
{
public:
    static constexpr qsizetype MaxFilters = 256;

    // dao: the inner DAO; membership: for the ids of all rooms. Neither is
    // owned.
    IssueChartCache(TextMessageDao *dao, RoomMembershipReader *membership);

    IssueChartCache(const IssueChartCache &) = delete;
    IssueChartCache &operator=(const IssueChartCache &) = delete;

    IssueChart issueChart(const IssueFilter &issueFilter);

    // Each drops every chart when a message concerned is an issue.
    void onTextMessageInserted(const TextMessage &textMessage);
    void onTextMessageUpdated(const TextMessage &textMessage, const TextMessage &oldTextMessage);
    void onTextMessageDeleted(const TextMessage &textMessage);

    void clear() { m_hash.clear(); }

    // The number of filters held.
    qsizetype size() const { return m_hash.size(); }

private:
    TextMessageDao *m_dao;
    // Keyed by completed filters.
    LruCache<IssueFilter, IssueChart> m_hash;
    RoomMembershipReader *m_membership;
};

} // namespace storage_cache_impl
