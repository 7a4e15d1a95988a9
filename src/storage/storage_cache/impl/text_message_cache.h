#pragma once

#include "storage/storage_cache/impl/discussion_chart_cache.h"
#include "storage/storage_cache/impl/entity_id_to_last_modified_cache.h"
#include "storage/storage_cache/impl/issue_chart_cache.h"
#include "storage/storage_cache/impl/summary_checksum_cache.h"
#include "storage/storage_cache/impl/text_message_cache_traits.h"
#include "storage/storage_cache/impl/text_message_hash.h"
#include "storage/storage_cache/impl/unread_text_messages_summary_cache.h"
#include "storage/storage_cache/impl/user_ids_by_room_id_cache.h"
#include "storage/storage_interface/dao/text_message_dao.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace storage_cache_impl {

class RoomMembershipReader;

// The text message DAO of the storage cache: a write-through cache in front
// of the SQLite DAO. Messages by id, the per-room id-to-last-modified maps,
// summary checksums, authors and discussion charts, the unread summaries per
// user and the issue charts per filter are answered from memory; the list
// reads of whole messages (pages, messages by type, id lists) always go to
// SQLite.
//
// Every write goes to the inner DAO first; memory follows only once the write
// has been made. A single insert or update is read back from the inner DAO: a
// message that is missing or differs afterwards drops everything the write
// may have touched and throws StorageException, so that the caller announces
// nothing. A StorageException from the inner DAO passes through; when one is
// thrown while the members follow a write, every member is cleared before it
// goes on. A bulk delete clears every member first.
//
// The cache cannot see writes made around it. Whoever rolls writes back
// (savepoints, a lost transaction) must call clear(), and whoever changes
// memberships must call onRoomMembershipChanged().
//
// Main thread only.
class TextMessageCache : public TextMessageDao
{
public:
    // textMessageDao: the inner (SQLite) DAO. membership: the memberships and
    // rooms, as the storage cache that owns this cache knows them. Neither is
    // owned. Loads nothing.
    TextMessageCache(TextMessageDao *textMessageDao, RoomMembershipReader *membership);
    ~TextMessageCache() override;

    TextMessageCache(const TextMessageCache &) = delete;
    TextMessageCache &operator=(const TextMessageCache &) = delete;

    qint64 nextTextMessageId() override;
    // An id that exists already is logged and nothing is written.
    void insertTextMessage(const TextMessage &textMessage) override;
    // An id that does not exist is logged and nothing is written.
    void updateTextMessage(const TextMessage &textMessage) override;
    // An id that does not exist is logged and nothing is written.
    void deleteTextMessageByTextMessageId(qint64 textMessageId) override;
    void deleteTextMessagesByUserId(qint64 userId) override;
    void deleteTextMessagesByRoomId(qint64 roomId) override;
    void deleteTextMessagesByRoomIdAndTextMessageIdRange(qint64 roomId,
                                                         const EntityIdRange &textMessageIdRange) override;
    TextMessage findTextMessageByTextMessageId(qint64 textMessageId) override;
    // Asks SQLite, not the held messages.
    bool hasTextMessage(qint64 textMessageId) override;
    TextMessage lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    TextMessage lastTopLevelTextMessageInRoom(qint64 roomId) override;
    TextMessageSet selectTextMessagesByRoomIdsAndTextMessageType(const FlatSet<qint64> &roomIds,
                                                                 const TextMessageType &textMessageType) override;
    IssueChart issueChart(const IssueFilter &issueFilter) override;
    FlatSet<qint64> selectAllTextMessageIds() override;
    FlatSet<qint64> selectTextMessageIdsByUserId(qint64 userId) override;
    FlatSet<qint64> selectTextMessageIdsByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    TextMessageSet selectTextMessagesByTextMessageIds(const FlatSet<qint64> &textMessageIds) override;
    TextMessageSet selectTextMessagesByTextMessageIdsInRooms(const FlatSet<qint64> &textMessageIds,
                                                             const FlatSet<qint64> &roomIds, qint64 maxBytes) override;
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId) override;
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId,
                                                             const EntityIdRange &textMessageIdRange) override;
    QByteArray textMessageSummaryChecksum(qint64 roomId, int textMessagesPerPage) override;
    TextMessageSet selectLatestTextMessagesInRoom(qint64 roomId, qint64 afterTextMessageId, int limit,
                                                  TextMessageWindowBudget budget) override;
    TextMessageSet selectPreviousTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId,
                                                    int limit, TextMessageWindowBudget budget) override;
    TextMessageSet selectNextTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId,
                                                int limit, TextMessageWindowBudget budget) override;
    UnreadTextMessagesSummary unreadTextMessagesSummaryByUserId(qint64 userId) override;
    void setTextMessageReadTimestampsByTextMessageIds(const FlatSet<qint64> &textMessageIds, qint64 userId,
                                                      qint64 readTimestampUtcMillis) override;
    FlatSet<qint64> setReadTimestampsForUnreadTextMessagesInRoom(qint64 roomId, qint64 userId,
                                                                 qint64 readTimestampUtcMillis) override;
    FlatSet<qint64> selectUserIdsWhoCreatedTextMessagesInRoom(qint64 roomId) override;
    DiscussionChart discussionChartByRoomId(qint64 roomId) override;
    qint64 textMessageCount() override;
    EntityIdRange topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(qint64 roomId,
                                                                        const TimeRange &createdTimeRange) override;

    // Called after the user joined or left a room (a membership was inserted
    // or deleted): the user's unread summary is computed anew on next use.
    void onRoomMembershipChanged(qint64 userId);

    // The storage cache's snapshot payload: an ArgList of three ByteArray
    // elements, the byte forms of the unread summaries, the discussion charts
    // and the summary checksums, in that order; 15 bytes when all are empty.
    QByteArray toByteArray() const;
    // Gives the three blobs to their members in that order; false at the
    // first one refused, or when fewer than three elements could be read (the
    // reader's error is then logged at critical level). Members that took
    // their blob keep it; the caller clears the cache after a false result.
    [[nodiscard]] bool fromByteArray(const QByteArray &bytes);

    // Drops what every member holds, in declaration order.
    void clear();

    // "TextMessageCache[m_textMessageHash.size()=<n>, ...]": the number of
    // entries of each member.
    QString toString() const;

private:
    void notifyInserted(const TextMessage &textMessage);
    void notifyUpdated(const TextMessage &textMessage, const TextMessage &oldTextMessage);
    void notifyDeleted(const TextMessage &textMessage);
    // Drops what a write of this message may have changed in memory.
    void dropTouchedBy(const TextMessage &textMessage);

    TextMessageDao *m_textMessageDao;
    TextMessageHash m_textMessageHash;
    EntityIdToLastModifiedCache<TextMessageCacheTraits> m_textMessageIdToLastModifiedCache;
    UnreadTextMessagesSummaryCache m_unreadTextMessagesSummaryCache;
    SummaryChecksumCache<TextMessageCacheTraits> m_textMessageSummaryChecksumCache;
    UserIdsByRoomIdCache m_userIdsByRoomIdCache;
    DiscussionChartCache m_discussionChartCache;
    IssueChartCache m_issueChartCache;
};

} // namespace storage_cache_impl
