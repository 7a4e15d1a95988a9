#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "storage/storage_interface/dao/text_message_window_budget.h"

#include <QtCore/QByteArray>

class DiscussionChart;
class EntityIdRange;
class EntityIdToLastModifiedMap;
class IssueChart;
class IssueFilter;
class TextMessage;
class TextMessageSet;
class TextMessageType;
class TimeRange;
class UnreadTextMessagesSummary;

// Text messages, issues, meetings and their discussions: table TEXT_MESSAGE.
// Implemented over SQLite in storage_impl and by the storage cache. Every
// operation throws StorageException on a storage failure; lookups that find
// nothing return the null entity or an empty set.
class TextMessageDao
{
public:
    virtual ~TextMessageDao();

    virtual qint64 nextTextMessageId() = 0;
    virtual void insertTextMessage(const TextMessage &textMessage) = 0;
    virtual void updateTextMessage(const TextMessage &textMessage) = 0;
    virtual void deleteTextMessageByTextMessageId(qint64 textMessageId) = 0;
    virtual void deleteTextMessagesByUserId(qint64 userId) = 0;
    virtual void deleteTextMessagesByRoomId(qint64 roomId) = 0;
    virtual void deleteTextMessagesByRoomIdAndTextMessageIdRange(qint64 roomId,
                                                                 const EntityIdRange &textMessageIdRange) = 0;
    virtual TextMessage findTextMessageByTextMessageId(qint64 textMessageId) = 0;
    // Whether a row with the id is stored; reads no column of it.
    virtual bool hasTextMessage(qint64 textMessageId) = 0;
    virtual TextMessage lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId) = 0;
    virtual TextMessage lastTopLevelTextMessageInRoom(qint64 roomId) = 0;
    virtual TextMessageSet selectTextMessagesByRoomIdsAndTextMessageType(const FlatSet<qint64> &roomIds,
                                                                         const TextMessageType &textMessageType) = 0;
    virtual IssueChart issueChart(const IssueFilter &issueFilter) = 0;
    virtual FlatSet<qint64> selectAllTextMessageIds() = 0;
    virtual FlatSet<qint64> selectTextMessageIdsByUserId(qint64 userId) = 0;
    virtual FlatSet<qint64> selectTextMessageIdsByUserIdAndRoomId(qint64 userId, qint64 roomId) = 0;
    virtual TextMessageSet selectTextMessagesByTextMessageIds(const FlatSet<qint64> &textMessageIds) = 0;
    // The messages among the ids that lie in the rooms, in ascending id, read
    // from the lowest id within maxBytes as TextMessageWindowBudget counts
    // them: the message that takes the total past maxBytes is the last one
    // read and is included. Read straight from the storage: a client's list of
    // ids never fills the record cache.
    virtual TextMessageSet selectTextMessagesByTextMessageIdsInRooms(const FlatSet<qint64> &textMessageIds,
                                                                     const FlatSet<qint64> &roomIds,
                                                                     qint64 maxBytes) = 0;
    virtual EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId) = 0;
    virtual EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId,
                                                                     const EntityIdRange &textMessageIdRange) = 0;
    virtual QByteArray textMessageSummaryChecksum(qint64 roomId, int textMessagesPerPage) = 0;
    // Windows of a room, in ascending id: the latest messages above an id
    // (any parent), or those of one parent just before or after a boundary
    // id. At most limit messages (none for a limit below 1), read from the
    // end nearest the boundary within the budget: the message that takes the
    // total past it is the last one read and is included.
    virtual TextMessageSet selectLatestTextMessagesInRoom(qint64 roomId, qint64 afterTextMessageId, int limit,
                                                          TextMessageWindowBudget budget) = 0;
    virtual TextMessageSet selectPreviousTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
                                                            qint64 textMessageId, int limit,
                                                            TextMessageWindowBudget budget) = 0;
    virtual TextMessageSet selectNextTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId,
                                                        int limit, TextMessageWindowBudget budget) = 0;
    virtual UnreadTextMessagesSummary unreadTextMessagesSummaryByUserId(qint64 userId) = 0;
    virtual void setTextMessageReadTimestampsByTextMessageIds(const FlatSet<qint64> &textMessageIds, qint64 userId,
                                                              qint64 readTimestampUtcMillis) = 0;
    virtual FlatSet<qint64> setReadTimestampsForUnreadTextMessagesInRoom(qint64 roomId, qint64 userId,
                                                                         qint64 readTimestampUtcMillis) = 0;
    virtual FlatSet<qint64> selectUserIdsWhoCreatedTextMessagesInRoom(qint64 roomId) = 0;
    virtual DiscussionChart discussionChartByRoomId(qint64 roomId) = 0;
    virtual qint64 textMessageCount() = 0;
    virtual EntityIdRange topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(qint64 roomId,
                                                                                const TimeRange &createdTimeRange) = 0;
};
