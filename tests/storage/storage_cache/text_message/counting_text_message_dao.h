/*
 * Every override first calls enter, which counts the call under a fixed operation name and throws
 * if that name was marked as failing. Only after that does it forward to the inner DAO and return
 * its result unchanged. The two public flags change what insertTextMessage and updateTextMessage
 * pass on, so the stored rows can differ from what the caller handed over. Counts, failures and
 * flags are independent of one another, and tests set them before calling through the cache that
 * sits in front of this DAO.
 */
#pragma once

// A TextMessageDao in front of another one that counts the calls per
// operation and can make chosen operations misbehave, so that tests can see
// which reads the cache answers from memory and how it copes with a DAO that
// fails or does not store what it was given.

#include "persistent_data_entities/src/discussion_chart/discussion_chart.h"
#include "persistent_data_entities/src/entity_ids/entity_id_range.h"
#include "persistent_data_entities/src/entity_ids/entity_id_to_last_modified_map.h"
#include "persistent_data_entities/src/issue_board/issue_chart.h"
#include "persistent_data_entities/src/issue_board/issue_filter.h"
#include "persistent_data_entities/src/summary/unread_text_messages_summary.h"
#include "persistent_data_entities/src/text_message/text_message.h"
#include "persistent_data_entities/src/text_message/text_message_set.h"
#include "persistent_data_entities/src/text_message/time_range.h"
#include "storage/storage_impl/src/dao/text_message_dao.h"
#include "storage/storage_impl/src/storage_exception.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

namespace text_message_cache_test {

class CountingTextMessageDao : public TextMessageDao
{
public:
    // The inner DAO is only borrowed: this class never deletes it, and it must outlive this
    // object.
    explicit CountingTextMessageDao(TextMessageDao *inner)
        : m_inner(inner)
    {
    }

    // Calls of the operation since the last resetCounts().
    int count(const QString &operation) const { return m_counts.value(operation); }
    // Calls of every operation since the last resetCounts().
    int totalCount() const
    {
        // Sums over every name entered since the last reset, including calls that threw.
        int total = 0;
        for (const int count : m_counts)
            total += count;
        return total;
    }
    // Clears only the counts; failing operations and both flags stay as they are.
    void resetCounts() { m_counts.clear(); }

    // The operation throws StorageException instead of reaching the inner DAO.
    void failOperation(const QString &operation) { m_failingOperations.insert(operation); }
    // Removing a name that was never marked does nothing.
    void healOperation(const QString &operation) { m_failingOperations.remove(operation); }
    // insertTextMessage returns without writing.
    bool m_dropInserts = false;
    // updateTextMessage writes the message with "!" appended to its text.
    bool m_alterUpdates = false;

    qint64 nextTextMessageId() override
    {
        enter(QStringLiteral("nextTextMessageId"));
        return m_inner->nextTextMessageId();
    }
    // A dropped insert is still counted, and the cache is still told it succeeded, so a later read
    // from SQLite will not find the row.
    void insertTextMessage(const TextMessage &textMessage) override
    {
        enter(QStringLiteral("insertTextMessage"));
        if (!m_dropInserts)
            m_inner->insertTextMessage(textMessage);
    }
    void updateTextMessage(const TextMessage &textMessage) override
    {
        enter(QStringLiteral("updateTextMessage"));
        if (!m_alterUpdates) {
            m_inner->updateTextMessage(textMessage);
            return;
        }
        // The change goes into a copy, so the caller's message, and any copy the cache keeps of
        // it, keeps the original text. A read that shows the "!" therefore came from the database.
        TextMessage altered = textMessage;
        altered.setText(textMessage.text() + QStringLiteral("!"));
        m_inner->updateTextMessage(altered);
    }
    // Every remaining override has the same shape: it counts, may throw, then forwards the
    // arguments as they are.
    void deleteTextMessageByTextMessageId(qint64 textMessageId) override
    {
        enter(QStringLiteral("deleteTextMessageByTextMessageId"));
        m_inner->deleteTextMessageByTextMessageId(textMessageId);
    }
    void deleteTextMessagesByUserId(qint64 userId) override
    {
        enter(QStringLiteral("deleteTextMessagesByUserId"));
        m_inner->deleteTextMessagesByUserId(userId);
    }
    void deleteTextMessagesByRoomId(qint64 roomId) override
    {
        enter(QStringLiteral("deleteTextMessagesByRoomId"));
        m_inner->deleteTextMessagesByRoomId(roomId);
    }
    void deleteTextMessagesByRoomIdAndTextMessageIdRange(qint64 roomId, const EntityIdRange &range) override
    {
        enter(QStringLiteral("deleteTextMessagesByRoomIdAndTextMessageIdRange"));
        m_inner->deleteTextMessagesByRoomIdAndTextMessageIdRange(roomId, range);
    }
    TextMessage findTextMessageByTextMessageId(qint64 textMessageId) override
    {
        enter(QStringLiteral("findTextMessageByTextMessageId"));
        return m_inner->findTextMessageByTextMessageId(textMessageId);
    }
    TextMessage lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId) override
    {
        enter(QStringLiteral("lastTextMessageByUserIdAndRoomId"));
        return m_inner->lastTextMessageByUserIdAndRoomId(userId, roomId);
    }
    TextMessage lastTopLevelTextMessageInRoom(qint64 roomId) override
    {
        enter(QStringLiteral("lastTopLevelTextMessageInRoom"));
        return m_inner->lastTopLevelTextMessageInRoom(roomId);
    }
    TextMessageSet selectTextMessagesByRoomIdsAndTextMessageType(const FlatSet<qint64> &roomIds,
                                                                 const TextMessageType &textMessageType) override
    {
        enter(QStringLiteral("selectTextMessagesByRoomIdsAndTextMessageType"));
        return m_inner->selectTextMessagesByRoomIdsAndTextMessageType(roomIds, textMessageType);
    }
    IssueChart issueChart(const IssueFilter &issueFilter) override
    {
        enter(QStringLiteral("issueChart"));
        // Recorded after enter, so a call made to fail leaves the filter of the previous call in
        // place.
        m_lastIssueFilter = issueFilter;
        return m_inner->issueChart(issueFilter);
    }
    FlatSet<qint64> selectAllTextMessageIds() override
    {
        enter(QStringLiteral("selectAllTextMessageIds"));
        return m_inner->selectAllTextMessageIds();
    }
    FlatSet<qint64> selectTextMessageIdsByUserId(qint64 userId) override
    {
        enter(QStringLiteral("selectTextMessageIdsByUserId"));
        return m_inner->selectTextMessageIdsByUserId(userId);
    }
    FlatSet<qint64> selectTextMessageIdsByUserIdAndRoomId(qint64 userId, qint64 roomId) override
    {
        enter(QStringLiteral("selectTextMessageIdsByUserIdAndRoomId"));
        return m_inner->selectTextMessageIdsByUserIdAndRoomId(userId, roomId);
    }
    TextMessageSet selectTextMessagesByTextMessageIds(const FlatSet<qint64> &textMessageIds) override
    {
        enter(QStringLiteral("selectTextMessagesByTextMessageIds"));
        return m_inner->selectTextMessagesByTextMessageIds(textMessageIds);
    }
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId) override
    {
        enter(QStringLiteral("textMessageIdToLastModifiedMap"));
        return m_inner->textMessageIdToLastModifiedMap(roomId);
    }
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId, const EntityIdRange &range) override
    {
        // This overload is counted under its own name, so range lookups and whole-room lookups can
        // be told apart in counts and failures.
        enter(QStringLiteral("textMessageIdToLastModifiedMap(range)"));
        return m_inner->textMessageIdToLastModifiedMap(roomId, range);
    }
    QByteArray textMessageSummaryChecksum(qint64 roomId, int textMessagesPerPage) override
    {
        enter(QStringLiteral("textMessageSummaryChecksum"));
        return m_inner->textMessageSummaryChecksum(roomId, textMessagesPerPage);
    }
    TextMessageSet selectLatestTextMessagesInRoom(qint64 roomId, qint64 afterTextMessageId, int limit) override
    {
        enter(QStringLiteral("selectLatestTextMessagesInRoom"));
        return m_inner->selectLatestTextMessagesInRoom(roomId, afterTextMessageId, limit);
    }
    TextMessageSet selectPreviousTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId,
                                                    int limit) override
    {
        enter(QStringLiteral("selectPreviousTextMessagesInRoom"));
        return m_inner->selectPreviousTextMessagesInRoom(roomId, parentTextMessageId, textMessageId, limit);
    }
    TextMessageSet selectNextTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId,
                                                int limit) override
    {
        enter(QStringLiteral("selectNextTextMessagesInRoom"));
        return m_inner->selectNextTextMessagesInRoom(roomId, parentTextMessageId, textMessageId, limit);
    }
    UnreadTextMessagesSummary unreadTextMessagesSummaryByUserId(qint64 userId) override
    {
        enter(QStringLiteral("unreadTextMessagesSummaryByUserId"));
        return m_inner->unreadTextMessagesSummaryByUserId(userId);
    }
    // Writes with no return value are forwarded the same way, so an injected failure here throws
    // before any read timestamp is written.
    void setTextMessageReadTimestampsByTextMessageIds(const FlatSet<qint64> &textMessageIds, qint64 userId,
                                                      qint64 readTimestampUtcMillis) override
    {
        enter(QStringLiteral("setTextMessageReadTimestampsByTextMessageIds"));
        m_inner->setTextMessageReadTimestampsByTextMessageIds(textMessageIds, userId, readTimestampUtcMillis);
    }
    FlatSet<qint64> setReadTimestampsForUnreadTextMessagesInRoom(qint64 roomId, qint64 userId,
                                                                 qint64 readTimestampUtcMillis) override
    {
        enter(QStringLiteral("setReadTimestampsForUnreadTextMessagesInRoom"));
        return m_inner->setReadTimestampsForUnreadTextMessagesInRoom(roomId, userId, readTimestampUtcMillis);
    }
    // The per-room author cache loads rooms through this operation, which is the name its tests
    // count.
    FlatSet<qint64> selectUserIdsWhoCreatedTextMessagesInRoom(qint64 roomId) override
    {
        enter(QStringLiteral("selectUserIdsWhoCreatedTextMessagesInRoom"));
        return m_inner->selectUserIdsWhoCreatedTextMessagesInRoom(roomId);
    }
    DiscussionChart discussionChartByRoomId(qint64 roomId) override
    {
        enter(QStringLiteral("discussionChartByRoomId"));
        return m_inner->discussionChartByRoomId(roomId);
    }
    qint64 textMessageCount() override
    {
        enter(QStringLiteral("textMessageCount"));
        return m_inner->textMessageCount();
    }
    EntityIdRange topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(qint64 roomId,
                                                                        const TimeRange &createdTimeRange) override
    {
        enter(QStringLiteral("topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange"));
        return m_inner->topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(roomId, createdTimeRange);
    }

    // The filter of the last issueChart call.
    IssueFilter m_lastIssueFilter;

private:
    // The call is counted before the check, so a call made to fail still shows up in count and
    // totalCount.
    void enter(const QString &operation)
    {
        // operator[] creates the entry at 0 on the first call, and count returns 0 for a name
        // never entered.
        ++m_counts[operation];
        // The thrown exception names this class and the operation, with the reason "injected", so
        // tests can tell it apart from a real SQLite error.
        if (m_failingOperations.contains(operation))
            throw StorageException(QStringLiteral("CountingTextMessageDao::") + operation, QStringLiteral("injected"));
    }

    TextMessageDao *m_inner;
    // Keyed by the literal names used in enter.
    QHash<QString, int> m_counts;
    // Names marked with failOperation; they keep failing until healOperation removes them.
    QSet<QString> m_failingOperations;
};

} // namespace text_message_cache_test
