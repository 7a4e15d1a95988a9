// The lookups, synchronisation data and read state of the text message engine.

#include "engine/impl/text_message_engine_impl.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/events/text_messages_marked_as_read_engine_event.h"
#include "engine/events/text_messages_updated_engine_event.h"
#include "engine/impl/engine_log.h"
#include "engine/impl/engine_operation_scope.h"
#include "engine/local_data_item_engine.h"
#include "engine/room_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/discussion_chart/discussion_chart.h"
#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"
#include "persistent_data_entities/issue_board/issue_chart.h"
#include "persistent_data_entities/issue_board/issue_filter.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/summary/unread_text_messages_summary.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "storage/storage_interface/dao/text_message_dao.h"
#include "storage/storage_interface/dao/text_message_window_budget.h"
#include "storage/storage_interface/storage.h"

#include <QtCore/QDateTime>

#include <algorithm>

namespace engine_impl {

namespace {

// SQLite reads a negative LIMIT as no limit at all; a negative limit from a
// caller asks for nothing.
int nonNegativeLimit(int limit)
{
    // A limit of -1 becomes 0, so the DAO receives LIMIT 0 and returns an empty set; 0 and
    // positive limits pass unchanged.
    return std::max(limit, 0);
}

// Only logs a warning and refuses nothing itself. markTextMessagesAsRead and
// markAllTextMessagesInRoomAsRead use it directly, while setTextMessagesReadTimestamps goes
// through refuseReaderNotInRoom.
void logReaderNotInRoom()
{
    engineWarning() << "Cannot set read timestamp because the reader is not related to the room in "
                       "which the text message is located.";
}

// Logs the same warning as logReaderNotInRoom and also passes a message naming the text message id
// to EngineRefusalWatch::hear. It is called once per refused entry, and the caller goes on with
// the remaining entries.
void refuseReaderNotInRoom(qint64 textMessageId)
{
    logReaderNotInRoom();
    EngineRefusalWatch::hear(QStringLiteral("Cannot set read timestamp because the reader is not related to the room "
                                            "of the text message with textMessageId=%1.")
                                 .arg(textMessageId));
}

} // namespace

// Other methods in this file test the result with isNull to detect an id that has no message.
TextMessage TextMessageEngineImpl::findTextMessageByTextMessageId(qint64 textMessageId)
{
    return m_storage->textMessageDao()->findTextMessageByTextMessageId(textMessageId);
}

// The predecessor is found through the room's id-to-last-modified map rather than a query. For
// example, with keys {3, 7, 9} and id 7, the result is message 3, and with id 3 it is null. A
// missing id also returns null before the map is read.
TextMessage TextMessageEngineImpl::previousTextMessageInRoom(qint64 textMessageId)
{
    TextMessageDao *textMessageDao = m_storage->textMessageDao();
    const TextMessage textMessage = textMessageDao->findTextMessageByTextMessageId(textMessageId);
    if (textMessage.isNull()) {
        return TextMessage();
    }
    // Every message of the room, top-level and discussion alike.
    const EntityIdToLastModifiedMap map = textMessageIdToLastModifiedMap(textMessage.roomId());
    auto position = map.lowerBound(textMessageId);
    // If lowerBound lands on a larger key because the id is not in the map, position is moved to
    // the end, and the step back below then takes the map's last key.
    if (position != map.cend() && position.key() != textMessageId) {
        position = map.cend();
    }
    // Covers both an empty room map and an id that is the smallest key, so neither case decrements
    // below cbegin.
    if (map.isEmpty() || position == map.cbegin()) {
        return TextMessage();
    }
    // The map holds only ids and timestamps, so the full message is read again by the preceding
    // key.
    --position;
    return textMessageDao->findTextMessageByTextMessageId(position.key());
}

// Asks for a window of at most one message after id 0 with no byte budget; that message, if there
// is one, is the result.
TextMessage TextMessageEngineImpl::lastTextMessageInRoom(qint64 roomId)
{
    const TextMessageSet textMessages =
        m_storage->textMessageDao()->selectLatestTextMessagesInRoom(roomId, 0, 1, TextMessageWindowBudget::kUnbounded);
    return textMessages.isEmpty() ? TextMessage() : textMessages.at(0);
}

TextMessage TextMessageEngineImpl::lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId)
{
    return m_storage->textMessageDao()->lastTextMessageByUserIdAndRoomId(userId, roomId);
}

TextMessage TextMessageEngineImpl::lastTopLevelTextMessageInRoom(qint64 roomId)
{
    return m_storage->textMessageDao()->lastTopLevelTextMessageInRoom(roomId);
}

// Reads every id the user has in the room and fetches messages one at a time from the back,
// skipping discussion messages until a top-level one appears. For example, with ids {4, 10, 12}
// where 12 is in a discussion and 10 is not, the result is message 10.
TextMessage TextMessageEngineImpl::lastTopLevelTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId)
{
    const FlatSet<qint64> textMessageIds =
        m_storage->textMessageDao()->selectTextMessageIdsByUserIdAndRoomId(userId, roomId);
    const QList<qint64> &ids = textMessageIds.values();
    for (auto it = ids.crbegin(); it != ids.crend(); ++it) {
        const TextMessage textMessage = findTextMessageByTextMessageId(*it);
        if (!textMessage.isNull() && !textMessage.isInDiscussion()) {
            return textMessage;
        }
    }
    return TextMessage();
}

TextMessage TextMessageEngineImpl::lastTextMessageByUserIdInDiscussion(qint64 userId, qint64 topLevelTextMessageId)
{
    // The top-level message competes with its discussion messages; ids grow
    // with creation, so it wins only when the user wrote none of them.
    FlatSet<qint64> textMessageIds = discussionTextMessageIds(topLevelTextMessageId);
    // If discussionTextMessageIds refused the id, it returns an empty set. The loop then sees only
    // this id and yields null for a missing message, or the message itself if it is a discussion
    // message written by the user.
    textMessageIds.insert(topLevelTextMessageId);
    const QList<qint64> &ids = textMessageIds.values();
    for (auto it = ids.crbegin(); it != ids.crend(); ++it) {
        const TextMessage textMessage = findTextMessageByTextMessageId(*it);
        if (!textMessage.isNull() && textMessage.userId() == userId) {
            return textMessage;
        }
    }
    return TextMessage();
}

TextMessageSet TextMessageEngineImpl::selectTextMessagesByTextMessageIdsForUser(const FlatSet<qint64> &textMessageIds,
                                                                                qint64 userId, qint64 maxBytes)
{
    // The rooms are checked in the selection: messages of other rooms are
    // never read, and the budget counts only what the user may see.
    const FlatSet<qint64> roomIds = m_engine->userToRoomRelationEngine()->roomIdsByUserId(userId);
    // maxBytes is passed on unchanged; only the room set is narrowed here, to the rooms related to
    // the user.
    return m_storage->textMessageDao()->selectTextMessagesByTextMessageIdsInRooms(textMessageIds, roomIds, maxBytes);
}

TextMessageSet TextMessageEngineImpl::selectTextMessagesByRoomIdsAndTextMessageType(
    const FlatSet<qint64> &roomIds, const TextMessageType &textMessageType)
{
    return m_storage->textMessageDao()->selectTextMessagesByRoomIdsAndTextMessageType(roomIds, textMessageType);
}

IssueChart TextMessageEngineImpl::issueChart(const IssueFilter &issueFilter)
{
    return m_storage->textMessageDao()->issueChart(issueFilter);
}

// Collects the meetings of every room that roomEngine lists for the user and returns their ids
// ordered by start time.
QList<qint64> TextMessageEngineImpl::meetingTextMessageIdsByUserId(qint64 userId)
{
    const FlatSet<qint64> roomIds = m_engine->roomEngine()->selectRoomsByUserId(userId).roomIds();
    QList<TextMessage> meetings =
        m_storage->textMessageDao()
            ->selectTextMessagesByRoomIdsAndTextMessageType(roomIds, TextMessageType::Meeting)
            .textMessages();
    // A meeting without a time set holds the start 0 and so comes first.
    std::stable_sort(meetings.begin(), meetings.end(), [](const TextMessage &a, const TextMessage &b) {
        // std::stable_sort keeps meetings with equal starts in the order the DAO returned them.
        // For example, starts 500, 0, 500 for ids 8, 5, 9 give 5, 8, 9.
        return a.properties().dateTimeDuration().dateTimeUtcMillis()
               < b.properties().dateTimeDuration().dateTimeUtcMillis();
    });
    QList<qint64> meetingIds;
    meetingIds.reserve(meetings.size());
    // std::as_const keeps the range-for from calling non-const QList accessors, which could detach
    // the list.
    for (const TextMessage &meeting : std::as_const(meetings)) {
        meetingIds.append(meeting.textMessageId());
    }
    return meetingIds;
}

EntityIdToLastModifiedMap TextMessageEngineImpl::textMessageIdToLastModifiedMap(qint64 roomId,
                                                                                const EntityIdRange &textMessageIdRange)
{
    return m_storage->textMessageDao()->textMessageIdToLastModifiedMap(roomId, textMessageIdRange);
}

EntityIdToLastModifiedMap TextMessageEngineImpl::textMessageIdToLastModifiedMap(qint64 roomId)
{
    return m_storage->textMessageDao()->textMessageIdToLastModifiedMap(roomId);
}

DiscussionChart TextMessageEngineImpl::discussionChartByRoomId(qint64 roomId)
{
    return m_storage->textMessageDao()->discussionChartByRoomId(roomId);
}

// Guards the discussion lookup. A missing id or a discussion message is logged at critical level
// and yields an empty set rather than an error, so callers cannot tell these cases apart from a
// message that has no discussion.
FlatSet<qint64> TextMessageEngineImpl::discussionTextMessageIds(qint64 topLevelTextMessageId)
{
    const TextMessage textMessage = findTextMessageByTextMessageId(topLevelTextMessageId);
    if (textMessage.isNull()) {
        engineCritical() << EngineError::textMessageNotFound(topLevelTextMessageId);
        return FlatSet<qint64>();
    }
    if (textMessage.isInDiscussion()) {
        engineCritical() << EngineError::topLevelTextMessageExpected(topLevelTextMessageId);
        return FlatSet<qint64>();
    }
    // The chart is built for the whole room on every call and then only this message's children
    // are kept.
    return discussionChartByRoomId(textMessage.roomId()).childTextMessageIds(topLevelTextMessageId);
}

// Only discussion messages count, so the top-level message's author appears only if that user also
// wrote in the discussion. Ids whose message vanished are logged and skipped.
FlatSet<qint64> TextMessageEngineImpl::userIdsWhoCreatedTextMessagesInDiscussion(qint64 topLevelTextMessageId)
{
    FlatSet<qint64> userIds;
    const FlatSet<qint64> textMessageIds = discussionTextMessageIds(topLevelTextMessageId);
    for (const qint64 textMessageId : textMessageIds.values()) {
        const TextMessage textMessage = findTextMessageByTextMessageId(textMessageId);
        if (textMessage.isNull()) {
            engineCritical() << EngineError::textMessageNotFound(textMessageId);
            continue;
        }
        userIds.insert(textMessage.userId());
    }
    return userIds;
}

// Pass-through; the page size goes to the DAO as given.
QByteArray TextMessageEngineImpl::textMessageSummaryChecksum(qint64 roomId, int textMessagesPerPage)
{
    return m_storage->textMessageDao()->textMessageSummaryChecksum(roomId, textMessagesPerPage);
}

// Only the limit is adjusted here; the room, the starting id and the budget pass through
// unchanged.
TextMessageSet TextMessageEngineImpl::selectLatestTextMessagesInRoom(qint64 roomId, qint64 afterTextMessageId,
                                                                     int limit, TextMessageWindowBudget budget)
{
    return m_storage->textMessageDao()->selectLatestTextMessagesInRoom(roomId, afterTextMessageId,
                                                                       nonNegativeLimit(limit), budget);
}

TextMessageSet TextMessageEngineImpl::selectPreviousTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
                                                                       qint64 textMessageId, int limit,
                                                                       TextMessageWindowBudget budget)
{
    return m_storage->textMessageDao()->selectPreviousTextMessagesInRoom(roomId, parentTextMessageId, textMessageId,
                                                                         nonNegativeLimit(limit), budget);
}

TextMessageSet TextMessageEngineImpl::selectNextTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
                                                                   qint64 textMessageId, int limit,
                                                                   TextMessageWindowBudget budget)
{
    return m_storage->textMessageDao()->selectNextTextMessagesInRoom(roomId, parentTextMessageId, textMessageId,
                                                                     nonNegativeLimit(limit), budget);
}

// Hands out the storage's shared reader and does not touch engine state, which is why this method
// can be const.
std::shared_ptr<const TextMessageWindowReader> TextMessageEngineImpl::windowReader() const
{
    return m_storage->textMessageWindowReader();
}

// Each entry is checked on its own. A missing message or a room the reader does not belong to
// refuses that entry only, while the others are still written. All changes go out in one
// TextMessagesUpdatedEngineEvent.
void TextMessageEngineImpl::setTextMessagesReadTimestamps(qint64 readerUserId,
                                                          const QMap<qint64, qint64> &textMessageIdToReadTimestamp)
{
    EngineOperationScope::run(m_storage, [&] {
        // One timestamp serves as both the upper clamp and the last-modified time of every message
        // changed in this call.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // The reader's rooms are read once, before the loop, instead of once per entry.
        const FlatSet<qint64> roomIds = m_engine->userToRoomRelationEngine()->roomIdsByUserId(readerUserId);
        TextMessageDao *textMessageDao = m_storage->textMessageDao();
        QMap<qint64, TextMessage> newTextMessages;
        QMap<qint64, TextMessage> oldTextMessages;

        for (auto it = textMessageIdToReadTimestamp.cbegin(); it != textMessageIdToReadTimestamp.cend(); ++it) {
            const qint64 textMessageId = it.key();
            const TextMessage textMessage = textMessageDao->findTextMessageByTextMessageId(textMessageId);
            if (textMessage.isNull()) {
                engineRequestRefusal(EngineError::textMessageNotFound(textMessageId));
                continue;
            }
            if (!roomIds.contains(textMessage.roomId())) {
                refuseReaderNotInRoom(textMessageId);
                continue;
            }
            // A client's clock may run ahead; nobody reads in the future, nor
            // before the epoch.
            qint64 readTimestamp = std::min(it.value(), now);
            if (readTimestamp < 1) {
                readTimestamp = 0;
            }
            // The copy is edited so the unchanged message can still be stored as the old side of
            // the event.
            TextMessage changedTextMessage = textMessage;
            changedTextMessage.properties().textMessageReadTimestamps().insert(readerUserId, readTimestamp);
            changedTextMessage.setLastModifiedUtcMillis(now);
            textMessageDao->updateTextMessage(changedTextMessage);
            newTextMessages.insert(textMessageId, changedTextMessage);
            oldTextMessages.insert(textMessageId, textMessage);
        }

        // Both maps are keyed by id, so their values() come out in the same id order. No event is
        // sent when every entry was refused.
        if (!newTextMessages.isEmpty()) {
            emit engineEvent(TextMessagesUpdatedEngineEvent(TextMessageSet(newTextMessages.values()),
                                                            TextMessageSet(oldTextMessages.values())));
        }
    });
}

UnreadTextMessagesSummary TextMessageEngineImpl::unreadTextMessagesSummaryByUserId(qint64 userId)
{
    return m_storage->textMessageDao()->unreadTextMessagesSummaryByUserId(userId);
}

// Messages are fetched in one selection, and those outside the reader's rooms are filtered out
// with a single warning for all of them. The read timestamps, the local data items and the event
// all use the same now.
void TextMessageEngineImpl::markTextMessagesAsRead(const FlatSet<qint64> &textMessageIds, qint64 readerUserId)
{
    EngineOperationScope::run(m_storage, [&] {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();

        // Only messages of the reader's rooms; ids without a message drop out
        // silently, as they always did.
        FlatSet<qint64> readableTextMessageIds;
        // An empty id set skips the selection and the room lookup, but the DAO and local-data
        // calls below still run with an empty set.
        if (!textMessageIds.values().isEmpty()) {
            const TextMessageSet textMessages =
                m_storage->textMessageDao()->selectTextMessagesByTextMessageIds(textMessageIds);
            const FlatSet<qint64> roomIds = m_engine->userToRoomRelationEngine()->roomIdsByUserId(readerUserId);
            bool isAnyRefused = false;
            for (const TextMessage &textMessage : textMessages) {
                if (roomIds.contains(textMessage.roomId())) {
                    readableTextMessageIds.insert(textMessage.textMessageId());
                } else {
                    isAnyRefused = true;
                }
            }
            if (isAnyRefused) {
                logReaderNotInRoom();
            }
        }

        m_storage->textMessageDao()->setTextMessageReadTimestampsByTextMessageIds(readableTextMessageIds, readerUserId,
                                                                                 now);
        // The ids and time given here are the same ones just stored, so the local data items
        // record exactly what was marked.
        m_engine->localDataItemEngine()->createTextMessagesReadTimestampsItems(readableTextMessageIds, now);
        emit engineEvent(TextMessagesMarkedAsReadEngineEvent(readerUserId));
    });
}

// When the reader is not related to the room, the operation returns early: no write, no local data
// items and no event.
void TextMessageEngineImpl::markAllTextMessagesInRoomAsRead(qint64 roomId, qint64 readerUserId)
{
    EngineOperationScope::run(m_storage, [&] {
        if (!m_engine->userToRoomRelationEngine()->roomIdsByUserId(readerUserId).contains(roomId)) {
            logReaderNotInRoom();
            return;
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // The DAO returns the ids it changed, and only those get local data items; messages that
        // were already read are left out.
        const FlatSet<qint64> textMessageIds =
            m_storage->textMessageDao()->setReadTimestampsForUnreadTextMessagesInRoom(roomId, readerUserId, now);
        m_engine->localDataItemEngine()->createTextMessagesReadTimestampsItems(textMessageIds, now);
        emit engineEvent(TextMessagesMarkedAsReadEngineEvent(readerUserId));
    });
}

// Pass-through; the DAO decides which authors count.
FlatSet<qint64> TextMessageEngineImpl::selectUserIdsWhoCreatedTextMessagesInRoom(qint64 roomId)
{
    return m_storage->textMessageDao()->selectUserIdsWhoCreatedTextMessagesInRoom(roomId);
}

// Takes no room or user, so the count is of every stored message.
qint64 TextMessageEngineImpl::textMessageCount()
{
    return m_storage->textMessageDao()->textMessageCount();
}

} // namespace engine_impl
