/*
 * Implements the record operations of TextMessageDao on the table TEXT_MESSAGE. Fixed statements
 * come from the pool and run under a resetter. Statements whose IN lists are built from id sets
 * are prepared per call and finalized by a scope guard. Shared private helpers do the stepping and
 * error checks for single rows, ordered sets, id sets and paged windows. A window is cut by a
 * LIMIT and a byte budget and is always returned in ascending id order. Each failure is logged and
 * thrown with the caller's name and source place.
 */
#include "storage/storage_impl/impl/text_message_dao_impl.h"

#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "persistent_data_entities/entity_ids/entity_id_util.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "persistent_data_entities/text_message/time_range.h"
#include "storage/storage_impl/entity_type.h"
#include "storage/storage_impl/impl/dao_impl_needs.h"
#include "storage/storage_impl/impl/entity_id_counter_dao_impl.h"
#include "storage/storage_impl/impl/single_row_read.h"
#include "storage/storage_impl/impl/text_message_window_sql.h"
#include "storage/storage_interface/impl/storage_failure.h"
#include "storage/storage_impl/sqlite/sqlite_binder.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "storage/storage_impl/sqlite/sqlite_row_reader.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"
#include "storage/storage_impl/sqlite/sqlite_statement_resetter.h"
#include "storage/storage_interface/dao/text_message_window_budget.h"

#include <QtCore/QScopeGuard>

#include <algorithm>

// The record operations: storing, deleting and selecting messages. The
// derived data (read state, summaries, maps, charts) is in
// text_message_dao_impl_read_state.cpp.

namespace storage_impl {

namespace {

using text_message_window_sql::pageLimit;

// The ten members of a message in column order, id first or last.
void bindNonKeyColumns(SQLiteBinder &binder, const TextMessage &textMessage)
{
    // The text goes in as the BLOB of its UTF-8 bytes.
    binder << textMessage.userId() << textMessage.roomId() << textMessage.parentTextMessageId()
           << qint64(textMessage.textMessageType().value()) << qint64(textMessage.textMarkupType().value())
           << textMessage.text().toUtf8() << textMessage.properties().toByteArray()
           << textMessage.createdUtcMillis() << textMessage.lastModifiedUtcMillis();
}

} // namespace

TextMessageDaoImpl::TextMessageDaoImpl(DaoImplNeeds *daoImplNeeds)
    : m_daoImplNeeds(daoImplNeeds)
{
    // The foreign keys tie each message to an existing USER and ROOM row wherever SQLite enforces
    // them.
    m_daoImplNeeds->execSqlQuery(QByteArrayLiteral(
        "CREATE TABLE IF NOT EXISTS TEXT_MESSAGE (TEXT_MESSAGE_ID INTEGER PRIMARY KEY, USER_ID INTEGER NOT NULL, "
        "ROOM_ID INTEGER NOT NULL, PARENT_TEXT_MESSAGE_ID INTEGER NOT NULL, TEXT_MESSAGE_TYPE INTEGER NOT NULL, "
        "TEXT_MARKUP_TYPE INTEGER NOT NULL, TEXT_MESSAGE_TEXT TEXT, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT "
        "NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID), FOREIGN "
        "KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))"));
    // Indexes on USER_ID and ROOM_ID serve the per-user and per-room selects and deletes below.
    m_daoImplNeeds->createIndexesIfNotExists(QStringLiteral("TEXT_MESSAGE"),
                                             {QStringLiteral("USER_ID"), QStringLiteral("ROOM_ID")});
}

TextMessageDaoImpl::~TextMessageDaoImpl() = default;

qint64 TextMessageDaoImpl::nextTextMessageId()
{
    // The counter under EntityType::TextMessage allocates the id, not the table.
    return m_daoImplNeeds->entityIdCounterDao()->nextEntityId(EntityType::TextMessage);
}

void TextMessageDaoImpl::insertTextMessage(const TextMessage &textMessage)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "INSERT INTO TEXT_MESSAGE (TEXT_MESSAGE_ID, USER_ID, ROOM_ID, PARENT_TEXT_MESSAGE_ID, TEXT_MESSAGE_TYPE, "
        "TEXT_MARKUP_TYPE, TEXT_MESSAGE_TEXT, PROPERTIES, CREATED_UTC_MILLIS, LAST_MODIFIED_UTC_MILLIS) VALUES (?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?)");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder binder(statement);
    // The insert binds the id first to match its column list. The update binds it last for the
    // WHERE clause, which is why the shared binding leaves it out.
    binder << textMessage.textMessageId();
    bindNonKeyColumns(binder, textMessage);
    // A plain INSERT fails with a constraint error on an existing id and throws, unlike the rooms'
    // INSERT OR REPLACE.
    stepWrite(statement, "storage_impl::TextMessageDaoImpl::insertTextMessage");
}

void TextMessageDaoImpl::updateTextMessage(const TextMessage &textMessage)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "UPDATE TEXT_MESSAGE SET USER_ID = ?, ROOM_ID = ?, PARENT_TEXT_MESSAGE_ID = ?, TEXT_MESSAGE_TYPE = ?, "
        "TEXT_MARKUP_TYPE = ?, TEXT_MESSAGE_TEXT = ?, PROPERTIES = ?, CREATED_UTC_MILLIS = ?, "
        "LAST_MODIFIED_UTC_MILLIS = ? WHERE TEXT_MESSAGE_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder binder(statement);
    bindNonKeyColumns(binder, textMessage);
    // The id fills the last parameter, the one in WHERE TEXT_MESSAGE_ID = ?.
    binder << textMessage.textMessageId();
    // An id with no row updates nothing and still ends with Done, so it is not reported.
    stepWrite(statement, "storage_impl::TextMessageDaoImpl::updateTextMessage");
}

void TextMessageDaoImpl::deleteTextMessageByTextMessageId(qint64 textMessageId)
{
    SQLiteStatement *statement =
        m_daoImplNeeds->preparedStatement("DELETE FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << textMessageId;
    stepWrite(statement, "storage_impl::TextMessageDaoImpl::deleteTextMessageByTextMessageId");
}

void TextMessageDaoImpl::deleteTextMessagesByUserId(qint64 userId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("DELETE FROM TEXT_MESSAGE WHERE USER_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << userId;
    stepWrite(statement, "storage_impl::TextMessageDaoImpl::deleteTextMessagesByUserId");
}

void TextMessageDaoImpl::deleteTextMessagesByRoomId(qint64 roomId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("DELETE FROM TEXT_MESSAGE WHERE ROOM_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << roomId;
    stepWrite(statement, "storage_impl::TextMessageDaoImpl::deleteTextMessagesByRoomId");
}

void TextMessageDaoImpl::deleteTextMessagesByRoomIdAndTextMessageIdRange(qint64 roomId,
                                                                         const EntityIdRange &textMessageIdRange)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "DELETE FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND TEXT_MESSAGE_ID >= ? AND TEXT_MESSAGE_ID <= ?");
    SQLiteStatementResetter resetter(statement);
    // Both ends of the range are inclusive; a range whose first id is above its last id matches
    // and deletes nothing.
    SQLiteBinder(statement) << roomId << textMessageIdRange.firstEntityId() << textMessageIdRange.lastEntityId();
    stepWrite(statement, "storage_impl::TextMessageDaoImpl::deleteTextMessagesByRoomIdAndTextMessageIdRange");
}

TextMessage TextMessageDaoImpl::findTextMessageByTextMessageId(qint64 textMessageId)
{
    SQLiteStatement *statement =
        m_daoImplNeeds->preparedStatement("SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << textMessageId;
    // TEXT_MESSAGE_ID is the primary key, so there is at most one row; a missing id gives a null
    // TextMessage.
    return findOne(statement, "storage_impl::TextMessageDaoImpl::findTextMessageByTextMessageId");
}

bool TextMessageDaoImpl::hasTextMessage(qint64 textMessageId)
{
    SQLiteStatement *statement =
        m_daoImplNeeds->preparedStatement("SELECT 1 FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << textMessageId;
    // Only whether a row exists matters; SELECT 1 reads no column.
    switch (statement->step()) {
    case SQLiteStepResult::Row:
        return true;
    case SQLiteStepResult::Done:
        return false;
    default:
        logAndThrow("storage_impl::TextMessageDaoImpl::hasTextMessage", statement->code().errorText());
    }
}

TextMessage TextMessageDaoImpl::lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId)
{
    // The subquery finds the highest id among the user's messages in the room. With none it yields
    // NULL, the outer WHERE matches no row, and a null message comes back.
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID = (SELECT MAX(TEXT_MESSAGE_ID) FROM TEXT_MESSAGE WHERE "
        "USER_ID = ? AND ROOM_ID = ?)");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << userId << roomId;
    return findOne(statement, "storage_impl::TextMessageDaoImpl::lastTextMessageByUserIdAndRoomId");
}

TextMessage TextMessageDaoImpl::lastTopLevelTextMessageInRoom(qint64 roomId)
{
    // Here a parent id below 1 counts as top level, so 0 and negative parents both qualify; the
    // highest id wins.
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT * FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND PARENT_TEXT_MESSAGE_ID < 1 ORDER BY TEXT_MESSAGE_ID DESC "
        "LIMIT 1");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << roomId;
    return findOne(statement, "storage_impl::TextMessageDaoImpl::lastTopLevelTextMessageInRoom");
}

TextMessageSet TextMessageDaoImpl::selectTextMessagesByRoomIdsAndTextMessageType(
    const FlatSet<qint64> &roomIds, const TextMessageType &textMessageType)
{
    // The IN list and the type are written into the SQL text, so the text differs per call and is
    // prepared one-off instead of through the pool.
    const QByteArray sql = "SELECT * FROM TEXT_MESSAGE WHERE ROOM_ID IN (" + joinEntityIds(roomIds, 10).toUtf8()
        + ") AND TEXT_MESSAGE_TYPE = " + QByteArray::number(textMessageType.value())
        + " ORDER BY TEXT_MESSAGE_ID ASC";
    return selectOneOff(sql, "storage_impl::TextMessageDaoImpl::selectTextMessagesByRoomIdsAndTextMessageType");
}

FlatSet<qint64> TextMessageDaoImpl::selectAllTextMessageIds()
{
    SQLiteStatement *statement =
        m_daoImplNeeds->preparedStatement("SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE ORDER BY TEXT_MESSAGE_ID ASC");
    SQLiteStatementResetter resetter(statement);
    return selectIds(statement, "storage_impl::TextMessageDaoImpl::selectAllTextMessageIds");
}

FlatSet<qint64> TextMessageDaoImpl::selectTextMessageIdsByUserId(qint64 userId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE WHERE USER_ID = ? ORDER BY TEXT_MESSAGE_ID ASC");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << userId;
    return selectIds(statement, "storage_impl::TextMessageDaoImpl::selectTextMessageIdsByUserId");
}

FlatSet<qint64> TextMessageDaoImpl::selectTextMessageIdsByUserIdAndRoomId(qint64 userId, qint64 roomId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE WHERE USER_ID = ? AND ROOM_ID = ? ORDER BY TEXT_MESSAGE_ID ASC");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << userId << roomId;
    return selectIds(statement, "storage_impl::TextMessageDaoImpl::selectTextMessageIdsByUserIdAndRoomId");
}

TextMessageSet TextMessageDaoImpl::selectTextMessagesByTextMessageIds(const FlatSet<qint64> &textMessageIds)
{
    const QByteArray sql = "SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID IN ("
        + joinEntityIds(textMessageIds, 10).toUtf8() + ") ORDER BY TEXT_MESSAGE_ID ASC";
    return selectOneOff(sql, "storage_impl::TextMessageDaoImpl::selectTextMessagesByTextMessageIds");
}

TextMessageSet TextMessageDaoImpl::selectTextMessagesByTextMessageIdsInRooms(const FlatSet<qint64> &textMessageIds,
                                                                             const FlatSet<qint64> &roomIds,
                                                                             qint64 maxBytes)
{
    constexpr char whereName[] = "storage_impl::TextMessageDaoImpl::selectTextMessagesByTextMessageIdsInRooms";
    // Returns before building any SQL, which also keeps an empty IN list out of the statement.
    if (textMessageIds.values().isEmpty() || roomIds.values().isEmpty())
        return TextMessageSet();
    // Rows are visited by id, so that they come in order and the budget
    // stops the reading; the room is checked on each before its text is read.
    // The unary plus keeps the room's index out of the plan: through it, the
    // rows of several rooms would be sorted, all of them read first.
    const QByteArray sql = "SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID IN ("
        + joinEntityIds(textMessageIds, 10).toUtf8() + ") AND +ROOM_ID IN (" + joinEntityIds(roomIds, 10).toUtf8()
        + ") ORDER BY TEXT_MESSAGE_ID ASC";
    // The statement is prepared outside the pool because its text varies. The guard finalizes it
    // on every exit, including a throw from selectWindow.
    SQLiteStatement statement = m_daoImplNeeds->database()->prepare(sql);
    const auto finalizer = qScopeGuard([&statement] { statement.finalize(); });
    // The query reads ascending, so nothing is reversed; maxBytes stands in the budget parameter
    // that ends the reading.
    return selectWindow(&statement, false, maxBytes, whereName);
}

TextMessageSet TextMessageDaoImpl::selectLatestTextMessagesInRoom(qint64 roomId, qint64 afterTextMessageId, int limit,
                                                                  TextMessageWindowBudget budget)
{
    // The statement is passed as descending, so selectWindow reverses the page to ascending before
    // returning it.
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(text_message_window_sql::kLatest);
    SQLiteStatementResetter resetter(statement);
    // The caller's limit goes through pageLimit before it is bound.
    SQLiteBinder(statement) << roomId << afterTextMessageId << pageLimit(limit);
    return selectWindow(statement, true, budget, "storage_impl::TextMessageDaoImpl::selectLatestTextMessagesInRoom");
}

TextMessageSet TextMessageDaoImpl::selectPreviousTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
                                                                    qint64 textMessageId, int limit,
                                                                    TextMessageWindowBudget budget)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(text_message_window_sql::kPrevious);
    SQLiteStatementResetter resetter(statement);
    // The binding order follows the kPrevious text, anchor id first, not the order of this
    // method's arguments; kNext takes the same order.
    SQLiteBinder(statement) << textMessageId << roomId << parentTextMessageId << pageLimit(limit);
    return selectWindow(statement, true, budget, "storage_impl::TextMessageDaoImpl::selectPreviousTextMessagesInRoom");
}

TextMessageSet TextMessageDaoImpl::selectNextTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
                                                                qint64 textMessageId, int limit,
                                                                TextMessageWindowBudget budget)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(text_message_window_sql::kNext);
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << textMessageId << roomId << parentTextMessageId << pageLimit(limit);
    // Next pages read away from the anchor in ascending order and need no reversal.
    return selectWindow(statement, false, budget, "storage_impl::TextMessageDaoImpl::selectNextTextMessagesInRoom");
}

qint64 TextMessageDaoImpl::textMessageCount()
{
    // COUNT yields one row. If the step fails, count stays 0 and the check below throws instead of
    // returning it.
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("SELECT COUNT (*) FROM TEXT_MESSAGE");
    SQLiteStatementResetter resetter(statement);
    qint64 count = 0;
    if (statement->step() == SQLiteStepResult::Row)
        statement->columnInt64(0, count);
    throwIfError(statement, "storage_impl::TextMessageDaoImpl::textMessageCount");
    return count;
}

EntityIdRange TextMessageDaoImpl::topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(
    qint64 roomId, const TimeRange &createdTimeRange)
{
    constexpr char whereName[] =
        "storage_impl::TextMessageDaoImpl::topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange";
    // Two reads, each ordered by id, bound the range. The lowest top-level id created at or after
    // the start gives the first end; the highest created before the end gives the last. Only
    // parent 0 counts as top level here. Example: messages 5 at 100, 7 at 200 and 9 at 300 with
    // the range 150 to 300 give first 7 and last 7. No match on either side gives an empty range.
    qint64 firstTextMessageId = 0;
    {
        SQLiteStatement *first = m_daoImplNeeds->preparedStatement(
            "SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND PARENT_TEXT_MESSAGE_ID = 0 AND "
            "CREATED_UTC_MILLIS >= ? ORDER BY TEXT_MESSAGE_ID ASC");
        // Only the first row is wanted: the statement is reset as soon as it
        // has been read.
        SQLiteStatementResetter resetter(first);
        SQLiteBinder(first) << roomId << createdTimeRange.startUtcMillis();
        const SQLiteStepResult result = first->step();
        // The error check comes before the result is used, so a failed step throws instead of
        // reading as no row.
        throwIfError(first, whereName);
        if (result != SQLiteStepResult::Row)
            return EntityIdRange();
        first->columnInt64(0, firstTextMessageId);
    }
    SQLiteStatement *last = m_daoImplNeeds->preparedStatement(
        "SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND PARENT_TEXT_MESSAGE_ID = 0 AND "
        "CREATED_UTC_MILLIS < ? ORDER BY TEXT_MESSAGE_ID DESC");
    SQLiteStatementResetter resetter(last);
    SQLiteBinder(last) << roomId << createdTimeRange.endUtcMillis();
    const SQLiteStepResult result = last->step();
    // The second read is checked the same way; its resetter runs when the function returns.
    throwIfError(last, whereName);
    if (result != SQLiteStepResult::Row)
        return EntityIdRange();
    qint64 lastTextMessageId = 0;
    last->columnInt64(0, lastTextMessageId);
    return EntityIdRange(firstTextMessageId, lastTextMessageId);
}

TextMessage TextMessageDaoImpl::fromRow(const SQLiteStatement *statement)
{
    qint64 textMessageId = 0;
    qint64 userId = 0;
    qint64 roomId = 0;
    qint64 parentTextMessageId = 0;
    int textMessageType = 0;
    int textMarkupType = 0;
    QString text;
    QByteArray properties;
    qint64 createdUtcMillis = 0;
    qint64 lastModifiedUtcMillis = 0;
    // Reads in the table's column order, the same order in which the insert binds the values.
    SQLiteRowReader(statement) >> textMessageId >> userId >> roomId >> parentTextMessageId >> textMessageType
        >> textMarkupType >> text >> properties >> createdUtcMillis >> lastModifiedUtcMillis;
    return TextMessage(textMessageId, userId, roomId, parentTextMessageId, TextMessageType::fromInt(textMessageType),
                       TextMarkupType::fromInt(textMarkupType), text, TextMessageProperties::fromByteArray(properties),
                       createdUtcMillis, lastModifiedUtcMillis);
}

void TextMessageDaoImpl::stepWrite(SQLiteStatement *statement, const char *whereName, SourceLocation location)
{
    // Every write here must end with Done; a write that changes no row still does.
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow(whereName, statement->code().errorText(), location);
}

void TextMessageDaoImpl::throwIfError(const SQLiteStatement *statement, const char *whereName,
                                      SourceLocation location)
{
    // After a step loop, leaving the loop on anything but Row does not tell Done from an error;
    // the statement's code does.
    if (statement->code().isError())
        logAndThrow(whereName, statement->code().errorText(), location);
}

TextMessage TextMessageDaoImpl::findOne(SQLiteStatement *statement, const char *whereName,
                                        SourceLocation location)
{
    // Passes the caller's place through, so a failure reports where the lookup was made, not this
    // helper.
    return readSingleRow<TextMessage>(statement, &fromRow, whereName, location);
}

TextMessageSet TextMessageDaoImpl::selectMany(SQLiteStatement *statement, const char *whereName,
                                              SourceLocation location)
{
    TextMessageSet textMessages;
    // Each row is inserted as read; the loop stops on Done or an error, and throwIfError tells
    // them apart.
    while (statement->step() == SQLiteStepResult::Row)
        textMessages.insert(fromRow(statement));
    throwIfError(statement, whereName, location);
    return textMessages;
}

TextMessageSet TextMessageDaoImpl::selectWindow(SQLiteStatement *statement, bool descending,
                                                TextMessageWindowBudget budget, const char *whereName,
                                                SourceLocation location)
{
    // Reading from the boundary lets LIMIT and the budget keep the rows
    // nearest it; the result is ascending.
    QList<TextMessage> textMessages;
    // Each row is added before the budget is asked, so the row the budget declines is still kept.
    // A break leaves the statement mid-result for its resetter or finalizer.
    while (statement->step() == SQLiteStepResult::Row) {
        textMessages.append(fromRow(statement));
        if (!budget.take(textMessages.constLast()))
            break;
    }
    throwIfError(statement, whereName, location);
    // Descending reads come newest first; reversing makes them ascending, e.g. ids read 9, 7, 5
    // become 5, 7, 9.
    if (descending)
        std::reverse(textMessages.begin(), textMessages.end());
    return TextMessageSet(textMessages);
}

TextMessageSet TextMessageDaoImpl::selectOneOff(const QByteArray &sql, const char *whereName,
                                                SourceLocation location) const
{
    // The statement is not pooled; the guard finalizes it whether selectMany returns or throws.
    SQLiteStatement statement = m_daoImplNeeds->database()->prepare(sql);
    const auto finalizer = qScopeGuard([&statement] { statement.finalize(); });
    // A failed preparation leaves its code on the statement: the first step
    // gives Error and selectMany reports it.
    return selectMany(&statement, whereName, location);
}

FlatSet<qint64> TextMessageDaoImpl::selectIds(SQLiteStatement *statement, const char *whereName,
                                              SourceLocation location)
{
    FlatSet<qint64> ids;
    // Only the first column is read, the id each of these SELECT TEXT_MESSAGE_ID statements
    // returns.
    while (statement->step() == SQLiteStepResult::Row) {
        qint64 id = 0;
        statement->columnInt64(0, id);
        ids.insert(id);
    }
    // A step that ends in an error throws even when some ids were already collected.
    throwIfError(statement, whereName, location);
    return ids;
}

} // namespace storage_impl
