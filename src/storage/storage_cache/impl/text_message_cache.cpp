/*
 * Implements the write-through text message DAO. Each read either goes straight to the inner DAO
 * or to the member cache that holds that kind of answer. Each single write goes to the inner DAO
 * first. Insert and update then read the row back; a missing or different row drops what the
 * message may have touched and throws, and otherwise the notify methods pass the message to every
 * member in a fixed order. Bulk deletes clear every member before the write. Snapshot bytes pack
 * three member blobs into one ArgList, read back in the same order.
 */
#include "storage/storage_cache/impl/text_message_cache.h"

#include "persistent_data_entities/discussion_chart/discussion_chart.h"
#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "persistent_data_entities/issue_board/issue_chart.h"
#include "persistent_data_entities/summary/unread_text_messages_summary.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "persistent_data_entities/text_message/time_range.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"
#include "storage/storage_interface/impl/storage_failure.h"

#include <QtCore/QDebug>

namespace storage_cache_impl {

// The checksum cache gets this object as its DAO, so on a miss it reads the room's map through
// m_textMessageIdToLastModifiedCache rather than SQLite. Only the pointer is kept here; it is
// first used when a checksum is asked for.
TextMessageCache::TextMessageCache(TextMessageDao *textMessageDao, RoomMembershipReader *membership)
    : m_textMessageDao(textMessageDao)
    , m_textMessageHash(textMessageDao)
    , m_textMessageIdToLastModifiedCache(textMessageDao)
    , m_unreadTextMessagesSummaryCache(textMessageDao, membership)
    , m_textMessageSummaryChecksumCache(this)
    , m_userIdsByRoomIdCache(textMessageDao)
    , m_discussionChartCache(textMessageDao)
    , m_issueChartCache(textMessageDao, membership)
{
}

TextMessageCache::~TextMessageCache() = default;

// Ids are not held in memory, so each call goes to the inner DAO.
qint64 TextMessageCache::nextTextMessageId()
{
    return m_textMessageDao->nextTextMessageId();
}

void TextMessageCache::insertTextMessage(const TextMessage &textMessage)
{
    const qint64 textMessageId = textMessage.textMessageId();
    // Existence checks only: decoding the whole row twice per message is a
    // notable share of posting.
    if (m_textMessageDao->hasTextMessage(textMessageId)) {
        // A duplicate id returns without a write, a notification or an exception; the caller can
        // only see it in the log.
        qCritical() << "TextMessage already exists in database.";
        return;
    }
    // Memory is not touched yet, so an exception thrown by the inner DAO here leaves every member
    // as it was.
    m_textMessageDao->insertTextMessage(textMessage);
    // The write returned but the row is not there. Memory is dropped for the message's room before
    // the throw, so no member keeps an answer that may no longer match SQLite.
    if (!m_textMessageDao->hasTextMessage(textMessageId)) {
        dropTouchedBy(textMessage);
        storage_impl::logAndThrow("storage_cache_impl::TextMessageCache::insertTextMessage",
                                  QStringLiteral("Could not insert TextMessage into database"));
    }
    // Reached only when the row is known to exist, so members never follow an insert that did not
    // land.
    notifyInserted(textMessage);
}

void TextMessageCache::updateTextMessage(const TextMessage &textMessage)
{
    const qint64 textMessageId = textMessage.textMessageId();
    // The old message is read from the inner DAO, not m_textMessageHash. Its room and values tell
    // the members what the update replaces.
    const TextMessage oldTextMessage = m_textMessageDao->findTextMessageByTextMessageId(textMessageId);
    if (oldTextMessage.isNull()) {
        qCritical() << "TextMessage not found in database.";
        return;
    }
    m_textMessageDao->updateTextMessage(textMessage);
    // Reads the row back and compares the whole message, so any field that did not persist counts
    // as a failed update.
    if (m_textMessageDao->findTextMessageByTextMessageId(textMessageId) != textMessage) {
        // Both the old and the new message are dropped because an update may move the message to
        // another room; each call clears that room's entries.
        dropTouchedBy(oldTextMessage);
        dropTouchedBy(textMessage);
        storage_impl::logAndThrow("storage_cache_impl::TextMessageCache::updateTextMessage",
                                  QStringLiteral("Could not update TextMessage in database."));
    }
    notifyUpdated(textMessage, oldTextMessage);
}

void TextMessageCache::deleteTextMessageByTextMessageId(qint64 textMessageId)
{
    // This goes through m_textMessageHash, which may load the row from the inner DAO and store it;
    // notifyDeleted then evicts it again.
    const TextMessage oldTextMessage = findTextMessageByTextMessageId(textMessageId);
    if (oldTextMessage.isNull()) {
        qCritical() << "TextMessage not found in database.";
        return;
    }
    // A delete is not read back, unlike insert and update.
    m_textMessageDao->deleteTextMessageByTextMessageId(textMessageId);
    // Members get the deleted message itself, so they know its room and id without asking the
    // inner DAO.
    notifyDeleted(oldTextMessage);
}

void TextMessageCache::deleteTextMessagesByUserId(qint64 userId)
{
    // Cleared before the write, so memory is already empty if the inner DAO throws.
    clear();
    m_textMessageDao->deleteTextMessagesByUserId(userId);
}

void TextMessageCache::deleteTextMessagesByRoomId(qint64 roomId)
{
    clear();
    m_textMessageDao->deleteTextMessagesByRoomId(roomId);
}

void TextMessageCache::deleteTextMessagesByRoomIdAndTextMessageIdRange(qint64 roomId,
                                                                       const EntityIdRange &textMessageIdRange)
{
    clear();
    m_textMessageDao->deleteTextMessagesByRoomIdAndTextMessageIdRange(roomId, textMessageIdRange);
}

TextMessage TextMessageCache::findTextMessageByTextMessageId(qint64 textMessageId)
{
    // On a miss the hash loads the row from the inner DAO and keeps it for the next call.
    return m_textMessageHash.findTextMessageByTextMessageId(textMessageId);
}

bool TextMessageCache::hasTextMessage(qint64 textMessageId)
{
    return m_textMessageDao->hasTextMessage(textMessageId);
}

TextMessage TextMessageCache::lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId)
{
    return m_textMessageDao->lastTextMessageByUserIdAndRoomId(userId, roomId);
}

TextMessage TextMessageCache::lastTopLevelTextMessageInRoom(qint64 roomId)
{
    return m_textMessageDao->lastTopLevelTextMessageInRoom(roomId);
}

TextMessageSet TextMessageCache::selectTextMessagesByRoomIdsAndTextMessageType(const FlatSet<qint64> &roomIds,
                                                                               const TextMessageType &textMessageType)
{
    return m_textMessageDao->selectTextMessagesByRoomIdsAndTextMessageType(roomIds, textMessageType);
}

IssueChart TextMessageCache::issueChart(const IssueFilter &issueFilter)
{
    return m_issueChartCache.issueChart(issueFilter);
}

FlatSet<qint64> TextMessageCache::selectAllTextMessageIds()
{
    return m_textMessageDao->selectAllTextMessageIds();
}

FlatSet<qint64> TextMessageCache::selectTextMessageIdsByUserId(qint64 userId)
{
    return m_textMessageDao->selectTextMessageIdsByUserId(userId);
}

FlatSet<qint64> TextMessageCache::selectTextMessageIdsByUserIdAndRoomId(qint64 userId, qint64 roomId)
{
    return m_textMessageDao->selectTextMessageIdsByUserIdAndRoomId(userId, roomId);
}

TextMessageSet TextMessageCache::selectTextMessagesByTextMessageIds(const FlatSet<qint64> &textMessageIds)
{
    // Each id is looked up in the hash one by one, loading misses from the inner DAO. Ids with no
    // row are left out of the result.
    return m_textMessageHash.selectTextMessagesByTextMessageIds(textMessageIds);
}

TextMessageSet TextMessageCache::selectTextMessagesByTextMessageIdsInRooms(const FlatSet<qint64> &textMessageIds,
                                                                           const FlatSet<qint64> &roomIds,
                                                                           qint64 maxBytes)
{
    return m_textMessageDao->selectTextMessagesByTextMessageIdsInRooms(textMessageIds, roomIds, maxBytes);
}

EntityIdToLastModifiedMap TextMessageCache::textMessageIdToLastModifiedMap(qint64 roomId)
{
    // Answered from the per-room cache, which asks the inner DAO on a miss and is dropped per room
    // on each write.
    return m_textMessageIdToLastModifiedCache.entityIdToLastModifiedMap(roomId);
}

EntityIdToLastModifiedMap TextMessageCache::textMessageIdToLastModifiedMap(qint64 roomId,
                                                                           const EntityIdRange &textMessageIdRange)
{
    return m_textMessageIdToLastModifiedCache.entityIdToLastModifiedMap(roomId, textMessageIdRange);
}

QByteArray TextMessageCache::textMessageSummaryChecksum(qint64 roomId, int textMessagesPerPage)
{
    // On a miss the checksum is computed from this cache's id-to-last-modified map and kept per
    // room and page size.
    return m_textMessageSummaryChecksumCache.summaryChecksum(roomId, textMessagesPerPage);
}

TextMessageSet TextMessageCache::selectLatestTextMessagesInRoom(qint64 roomId, qint64 afterTextMessageId, int limit,
                                                                TextMessageWindowBudget budget)
{
    return m_textMessageDao->selectLatestTextMessagesInRoom(roomId, afterTextMessageId, limit, budget);
}

TextMessageSet TextMessageCache::selectPreviousTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
                                                                  qint64 textMessageId, int limit,
                                                                  TextMessageWindowBudget budget)
{
    return m_textMessageDao->selectPreviousTextMessagesInRoom(roomId, parentTextMessageId, textMessageId, limit,
                                                              budget);
}

TextMessageSet TextMessageCache::selectNextTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
                                                              qint64 textMessageId, int limit,
                                                              TextMessageWindowBudget budget)
{
    return m_textMessageDao->selectNextTextMessagesInRoom(roomId, parentTextMessageId, textMessageId, limit, budget);
}

UnreadTextMessagesSummary TextMessageCache::unreadTextMessagesSummaryByUserId(qint64 userId)
{
    return m_unreadTextMessagesSummaryCache.unreadTextMessagesSummaryByUserId(userId);
}

void TextMessageCache::setTextMessageReadTimestampsByTextMessageIds(const FlatSet<qint64> &textMessageIds,
                                                                    qint64 userId, qint64 readTimestampUtcMillis)
{
    // The inner DAO is written first; memory follows only after it returns.
    m_textMessageDao->setTextMessageReadTimestampsByTextMessageIds(textMessageIds, userId, readTimestampUtcMillis);
    // Read timestamps live in the properties of the messages held.
    m_textMessageHash.clear();
    // The unread summaries are told which messages and which user changed, rather than being
    // cleared.
    m_unreadTextMessagesSummaryCache.onTextMessageReadTimestampsSet(textMessageIds, userId);
}

FlatSet<qint64> TextMessageCache::setReadTimestampsForUnreadTextMessagesInRoom(qint64 roomId, qint64 userId,
                                                                               qint64 readTimestampUtcMillis)
{
    // The inner DAO decides which messages were unread; its answer is returned unchanged.
    const FlatSet<qint64> textMessageIds =
        m_textMessageDao->setReadTimestampsForUnreadTextMessagesInRoom(roomId, userId, readTimestampUtcMillis);
    // The whole hash is cleared, not only the returned ids.
    m_textMessageHash.clear();
    // Only the room and the user are passed on, not the ids.
    m_unreadTextMessagesSummaryCache.onUnreadTextMessagesInRoomRead(roomId, userId);
    return textMessageIds;
}

FlatSet<qint64> TextMessageCache::selectUserIdsWhoCreatedTextMessagesInRoom(qint64 roomId)
{
    return m_userIdsByRoomIdCache.selectUserIdsWhoCreatedTextMessagesInRoom(roomId);
}

DiscussionChart TextMessageCache::discussionChartByRoomId(qint64 roomId)
{
    return m_discussionChartCache.discussionChartByRoomId(roomId);
}

qint64 TextMessageCache::textMessageCount()
{
    return m_textMessageDao->textMessageCount();
}

EntityIdRange TextMessageCache::topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(qint64 roomId,
                                                                                    const TimeRange &createdTimeRange)
{
    return m_textMessageDao->topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(roomId, createdTimeRange);
}

void TextMessageCache::onRoomMembershipChanged(qint64 userId)
{
    // Only the unread summaries depend on memberships here; no other member is told.
    m_unreadTextMessagesSummaryCache.onRoomMembershipChanged(userId);
}

QByteArray TextMessageCache::toByteArray() const
{
    ArgList args;
    // Order is part of the format: fromByteArray reads the same three blobs in this order.
    args.appendByteArray(m_unreadTextMessagesSummaryCache.toByteArray());
    args.appendByteArray(m_discussionChartCache.toByteArray());
    args.appendByteArray(m_textMessageSummaryChecksumCache.toByteArray());
    return args.toByteArray();
}

bool TextMessageCache::fromByteArray(const QByteArray &bytes)
{
    // The reader moves forward one element per readByteArray call, so the three reads below must
    // keep the order used in toByteArray.
    ArgReader reader(bytes);
    if (!m_unreadTextMessagesSummaryCache.fromByteArray(reader.readByteArray()))
        return false;
    if (!m_discussionChartCache.fromByteArray(reader.readByteArray()))
        return false;
    if (!m_textMessageSummaryChecksumCache.fromByteArray(reader.readByteArray()))
        return false;
    // The reader's error is checked once, after all three reads. A short input can therefore
    // already have been handed to members that accepted it.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    return true;
}

void TextMessageCache::clear()
{
    // m_textMessageDao is not touched; only memory is dropped.
    m_textMessageHash.clear();
    m_textMessageIdToLastModifiedCache.clear();
    m_unreadTextMessagesSummaryCache.clear();
    m_textMessageSummaryChecksumCache.clear();
    m_userIdsByRoomIdCache.clear();
    m_discussionChartCache.clear();
    m_issueChartCache.clear();
}

QString TextMessageCache::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("storage_cache_impl::TextMessageCache::toString")));
    builder.add(QStringLiteral("m_textMessageHash.size()"), QString::number(m_textMessageHash.size()));
    builder.add(QStringLiteral("m_textMessageIdToLastModifiedCache.size()"),
                QString::number(m_textMessageIdToLastModifiedCache.size()));
    builder.add(QStringLiteral("m_unreadTextMessagesSummaryCache.size()"),
                QString::number(m_unreadTextMessagesSummaryCache.size()));
    builder.add(QStringLiteral("m_textMessageSummaryChecksumCache.size()"),
                QString::number(m_textMessageSummaryChecksumCache.size()));
    builder.add(QStringLiteral("m_userIdsByRoomIdCache.size()"), QString::number(m_userIdsByRoomIdCache.size()));
    builder.add(QStringLiteral("m_discussionChartCache.size()"), QString::number(m_discussionChartCache.size()));
    builder.add(QStringLiteral("m_issueChartCache.size()"), QString::number(m_issueChartCache.size()));
    return builder.toString();
}

void TextMessageCache::notifyInserted(const TextMessage &textMessage)
{
    try {
        // Every notify method calls the members in the same order, starting with the hash of whole
        // messages.
        m_textMessageHash.onTextMessageInserted(textMessage);
        m_unreadTextMessagesSummaryCache.onTextMessageInserted(textMessage);
        m_textMessageIdToLastModifiedCache.onEntityInserted(textMessage);
        m_textMessageSummaryChecksumCache.onEntityInserted(textMessage);
        m_userIdsByRoomIdCache.onTextMessageInserted(textMessage);
        m_discussionChartCache.onTextMessageInserted(textMessage);
        m_issueChartCache.onTextMessageInserted(textMessage);
    } catch (...) {
        // Some members have followed the write and some not.
        clear();
        // The original exception is rethrown after the clear, so the caller still sees the failure
        // with memory empty.
        throw;
    }
}

void TextMessageCache::notifyUpdated(const TextMessage &textMessage, const TextMessage &oldTextMessage)
{
    try {
        // Both messages are passed, so members can update the old room and the new room of a moved
        // message.
        m_textMessageHash.onTextMessageUpdated(textMessage, oldTextMessage);
        m_unreadTextMessagesSummaryCache.onTextMessageUpdated(textMessage, oldTextMessage);
        m_textMessageIdToLastModifiedCache.onEntityUpdated(textMessage, oldTextMessage);
        m_textMessageSummaryChecksumCache.onEntityUpdated(textMessage, oldTextMessage);
        m_userIdsByRoomIdCache.onTextMessageUpdated(textMessage, oldTextMessage);
        m_discussionChartCache.onTextMessageUpdated(textMessage, oldTextMessage);
        m_issueChartCache.onTextMessageUpdated(textMessage, oldTextMessage);
    } catch (...) {
        // As in notifyInserted, a member that throws leaves the rest unsynced, so everything is
        // cleared before the exception goes on.
        clear();
        throw;
    }
}

void TextMessageCache::notifyDeleted(const TextMessage &textMessage)
{
    try {
        m_textMessageHash.onTextMessageDeleted(textMessage);
        m_unreadTextMessagesSummaryCache.onTextMessageDeleted(textMessage);
        m_textMessageIdToLastModifiedCache.onEntityDeleted(textMessage);
        m_textMessageSummaryChecksumCache.onEntityDeleted(textMessage);
        m_userIdsByRoomIdCache.onTextMessageDeleted(textMessage);
        m_discussionChartCache.onTextMessageDeleted(textMessage);
        m_issueChartCache.onTextMessageDeleted(textMessage);
    } catch (...) {
        // Clears every member, including those already told of the delete, then rethrows.
        clear();
        throw;
    }
}

void TextMessageCache::dropTouchedBy(const TextMessage &textMessage)
{
    const qint64 roomId = textMessage.roomId();
    // Only this message is evicted; other held messages are not affected by its write.
    m_textMessageHash.remove(textMessage.textMessageId());
    // The room's map, checksums, authors and discussion chart are each dropped for this room only,
    // because each of them is kept per room.
    m_textMessageIdToLastModifiedCache.dropRoom(roomId);
    // Which users' summaries the write reached cannot be told without the
    // stored row; the unread summaries are all computed again.
    m_unreadTextMessagesSummaryCache.clear();
    m_textMessageSummaryChecksumCache.dropRoom(roomId);
    m_userIdsByRoomIdCache.dropRoom(roomId);
    m_discussionChartCache.dropRoom(roomId);
    // Issue charts are held per filter, not per room, so the whole cache is cleared.
    m_issueChartCache.clear();
}

} // namespace storage_cache_impl
