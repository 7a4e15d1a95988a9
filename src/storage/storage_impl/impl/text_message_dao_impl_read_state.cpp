#include "storage/storage_impl/impl/text_message_dao_impl.h"

#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"
#include "persistent_data_entities/entity_ids/entity_page_list.h"
#include "persistent_data_entities/summary/unread_text_messages_summary.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "storage/storage_impl/impl/dao_impl_needs.h"
#include "storage/storage_impl/impl/prepared_statement_pool.h"
#include "storage/storage_impl/impl/transaction_automator.h"
#include "storage/storage_impl/sqlite/sqlite_binder.h"
#include "storage/storage_impl/sqlite/sqlite_row_reader.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"
#include "storage/storage_impl/sqlite/sqlite_statement_resetter.h"
#include "storage/storage_interface/storage_exception.h"

// Read state and the synchronisation data of a room: read timestamps, unread
// summaries, id-to-last-modified maps and the summary checksum.

namespace storage_impl {

EntityIdToLastModifiedMap TextMessageDaoImpl::textMessageIdToLastModifiedMap(qint64 roomId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS FROM TEXT_MESSAGE WHERE ROOM_ID = ? ORDER BY "
        "TEXT_MESSAGE_ID DESC");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << roomId;
    EntityIdToLastModifiedMap map;
    while (statement->step() == SQLiteStepResult::Row) {
        qint64 textMessageId = 0;
        qint64 lastModifiedUtcMillis = 0;
        SQLiteRowReader(statement) >> textMessageId >> lastModifiedUtcMillis;
        // Descending ids: the front is always the place of the next one.
        map.insert(map.cbegin(), textMessageId, lastModifiedUtcMillis);
    }
    throwIfError(statement, "storage_impl::TextMessageDaoImpl::textMessageIdToLastModifiedMap");
    return map;
}

EntityIdToLastModifiedMap TextMessageDaoImpl::textMessageIdToLastModifiedMap(qint64 roomId,
                                                                             const EntityIdRange &textMessageIdRange)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND ? <= "
        "TEXT_MESSAGE_ID AND TEXT_MESSAGE_ID <= ? ORDER BY TEXT_MESSAGE_ID ASC");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << roomId << textMessageIdRange.firstEntityId() << textMessageIdRange.lastEntityId();
    EntityIdToLastModifiedMap map;
    while (statement->step() == SQLiteStepResult::Row) {
        qint64 textMessageId = 0;
        qint64 lastModifiedUtcMillis = 0;
        SQLiteRowReader(statement) >> textMessageId >> lastModifiedUtcMillis;
        map.insert(map.cend(), textMessageId, lastModifiedUtcMillis);
    }
    throwIfError(statement, "storage_impl::TextMessageDaoImpl::textMessageIdToLastModifiedMap");
    return map;
}

QByteArray TextMessageDaoImpl::textMessageSummaryChecksum(qint64 roomId, int textMessagesPerPage)
{
    // Through the interface, like every caller of the map.
    const EntityIdToLastModifiedMap map = textMessageIdToLastModifiedMap(roomId);
    return EntityPageList::fromEntityIdToLastModifiedMap(map, textMessagesPerPage).checksum();
}

UnreadTextMessagesSummary TextMessageDaoImpl::unreadTextMessagesSummaryByUserId(qint64 userId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT TEXT_MESSAGE_ID, ROOM_ID, PROPERTIES FROM TEXT_MESSAGE WHERE ROOM_ID IN (SELECT ROOM_ID FROM "
        "USER_TO_ROOM_RELATION WHERE USER_ID = ?) ORDER BY TEXT_MESSAGE_ID ASC");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << userId;
    QMap<qint64, QList<qint64>> roomIdToUnreadTextMessageIds;
    while (statement->step() == SQLiteStepResult::Row) {
        qint64 textMessageId = 0;
        qint64 roomId = 0;
        QByteArray properties;
        SQLiteRowReader(statement) >> textMessageId >> roomId >> properties;
        // Only the read timestamps are decoded: this scans every message of
        // the user's rooms.
        if (!TextMessageProperties::readTimestampsFromByteArray(properties).contains(userId)) {
            // Ids come ascending and once each, so appending keeps every list
            // sorted and free of repeats.
            roomIdToUnreadTextMessageIds[roomId].append(textMessageId);
        }
    }
    throwIfError(statement, "storage_impl::TextMessageDaoImpl::unreadTextMessagesSummaryByUserId");
    return UnreadTextMessagesSummary(userId, roomIdToUnreadTextMessageIds);
}

void TextMessageDaoImpl::setTextMessageReadTimestampsByTextMessageIds(const FlatSet<qint64> &textMessageIds,
                                                                      qint64 userId, qint64 readTimestampUtcMillis)
{
    const QList<qint64> &ids = textMessageIds.values();
    if (ids.isEmpty())
        return;

    const auto markOne = [this, userId, readTimestampUtcMillis](qint64 textMessageId) {
        constexpr char whereName[] = "storage_impl::TextMessageDaoImpl::setTextMessageReadTimestampsByTextMessageIds";
        TextMessageProperties properties;
        {
            SQLiteStatement *select =
                m_daoImplNeeds->preparedStatement("SELECT PROPERTIES FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID = ?");
            SQLiteStatementResetter resetter(select);
            SQLiteBinder(select) << textMessageId;
            if (select->step() == SQLiteStepResult::Row) {
                QByteArray blob;
                select->columnBlob(0, blob);
                properties = TextMessageProperties::fromByteArray(blob);
                properties.textMessageReadTimestamps().insert(userId, readTimestampUtcMillis);
            }
            throwIfError(select, whereName);
        }
        // Without a row the update matches nothing and changes nothing.
        SQLiteStatement *update =
            m_daoImplNeeds->preparedStatement("UPDATE TEXT_MESSAGE SET PROPERTIES = ? WHERE TEXT_MESSAGE_ID = ?");
        SQLiteStatementResetter resetter(update);
        SQLiteBinder(update) << properties.toByteArray() << textMessageId;
        stepWrite(update, whereName);
    };

    if (ids.size() == 1) {
        markOne(ids.constFirst()); // one statement is atomic by itself
        return;
    }
    // All or nothing: marks written before a failure would otherwise be
    // committed with the pass while the caller (and the cache above) takes the
    // call as failed.
    TransactionAutomator *automator = m_daoImplNeeds->preparedStatementPool()->transactionAutomator();
    const qint64 savepointId = automator->setSavepoint();
    try {
        for (const qint64 textMessageId : ids)
            markOne(textMessageId);
    } catch (const StorageException &) {
        try {
            automator->rollbackToSavepoint(savepointId);
        } catch (const StorageException &) {
            // Logged; the automator has rolled back the whole pass instead.
        }
        throw;
    }
    automator->releaseSavepoint(savepointId);
}

FlatSet<qint64> TextMessageDaoImpl::setReadTimestampsForUnreadTextMessagesInRoom(qint64 roomId, qint64 userId,
                                                                                 qint64 readTimestampUtcMillis)
{
    FlatSet<qint64> unreadTextMessageIds;
    {
        SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
            "SELECT TEXT_MESSAGE_ID, PROPERTIES FROM TEXT_MESSAGE WHERE ROOM_ID = ? ORDER BY TEXT_MESSAGE_ID ASC");
        SQLiteStatementResetter resetter(statement);
        SQLiteBinder(statement) << roomId;
        while (statement->step() == SQLiteStepResult::Row) {
            qint64 textMessageId = 0;
            QByteArray properties;
            SQLiteRowReader(statement) >> textMessageId >> properties;
            if (!TextMessageProperties::readTimestampsFromByteArray(properties).contains(userId))
                unreadTextMessageIds.insert(textMessageId);
        }
        throwIfError(statement, "storage_impl::TextMessageDaoImpl::setReadTimestampsForUnreadTextMessagesInRoom");
    }
    // Through the interface, never past it to another implementation.
    setTextMessageReadTimestampsByTextMessageIds(unreadTextMessageIds, userId, readTimestampUtcMillis);
    return unreadTextMessageIds;
}

} // namespace storage_impl
