#pragma once

#include "storage/storage_interface/dao/text_message_dao.h"

#include "storage/storage_interface/impl/source_location.h"

class SQLiteStatement;

namespace storage_impl {

class DaoImplNeeds;

// The table TEXT_MESSAGE over SQLite: chat messages, issues and meetings and
// the discussion messages under them, and what is derived from them (read
// state, unread summaries, id-to-last-modified maps, summary checksums,
// discussion and issue charts). No state of its own: every call goes to
// SQLite.
//
// The text is stored as a BLOB of its UTF-8 bytes, the properties as their
// ArgMap blob; nothing is written as SQL NULL. Read timestamps live inside
// the properties blob; marking messages read rewrites that blob only and
// leaves LAST_MODIFIED_UTC_MILLIS, and so the maps and checksums, unchanged.
//
// Foreign keys point at USER and ROOM, and ATTACHMENT rows point here; none
// has an ON DELETE action and the DAO never cascades to other tables.
// Paging limits below 0 are taken as 0.
class TextMessageDaoImpl : public TextMessageDao
{
public:
    // Creates the table and its two indexes (USER_ID, ROOM_ID) when missing.
    // daoImplNeeds: not owned, must outlive the DAO. Throws StorageException.
    explicit TextMessageDaoImpl(DaoImplNeeds *daoImplNeeds);
    ~TextMessageDaoImpl() override;

    TextMessageDaoImpl(const TextMessageDaoImpl &) = delete;
    TextMessageDaoImpl &operator=(const TextMessageDaoImpl &) = delete;

    qint64 nextTextMessageId() override;
    void insertTextMessage(const TextMessage &textMessage) override;
    // Replaces the whole row (creator, room, parent and creation time
    // included); a missing id changes nothing and is no error.
    void updateTextMessage(const TextMessage &textMessage) override;
    void deleteTextMessageByTextMessageId(qint64 textMessageId) override;
    // In every room, top-level messages and discussion messages alike.
    void deleteTextMessagesByUserId(qint64 userId) override;
    void deleteTextMessagesByRoomId(qint64 roomId) override;
    // Both ends inclusive; the range's null flag is not consulted.
    void deleteTextMessagesByRoomIdAndTextMessageIdRange(qint64 roomId,
                                                         const EntityIdRange &textMessageIdRange) override;
    TextMessage findTextMessageByTextMessageId(qint64 textMessageId) override;
    bool hasTextMessage(qint64 textMessageId) override;
    // The user's message of greatest id in the room, top-level or not.
    TextMessage lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    TextMessage lastTopLevelTextMessageInRoom(qint64 roomId) override;
    TextMessageSet selectTextMessagesByRoomIdsAndTextMessageType(const FlatSet<qint64> &roomIds,
                                                                 const TextMessageType &textMessageType) override;
    // The issues that pass the filter, by status, with their rooms, creators
    // and assignees.
    IssueChart issueChart(const IssueFilter &issueFilter) override;
    FlatSet<qint64> selectAllTextMessageIds() override;
    FlatSet<qint64> selectTextMessageIdsByUserId(qint64 userId) override;
    FlatSet<qint64> selectTextMessageIdsByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    // Ids without a row are missing from the result.
    TextMessageSet selectTextMessagesByTextMessageIds(const FlatSet<qint64> &textMessageIds) override;
    TextMessageSet selectTextMessagesByTextMessageIdsInRooms(const FlatSet<qint64> &textMessageIds,
                                                             const FlatSet<qint64> &roomIds, qint64 maxBytes) override;
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId) override;
    // Both ends inclusive; the range's null flag is not consulted.
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId,
                                                             const EntityIdRange &textMessageIdRange) override;
    // SHA-1 over the page checksums of the room's id-to-last-modified map cut
    // into pages of textMessagesPerPage entries (one entry per page for 1 or
    // less); the SHA-1 of nothing for a room without messages.
    QByteArray textMessageSummaryChecksum(qint64 roomId, int textMessagesPerPage) override;
    // The limit newest messages of the room with an id above
    // afterTextMessageId, discussion messages included, ascending.
    TextMessageSet selectLatestTextMessagesInRoom(qint64 roomId, qint64 afterTextMessageId, int limit,
                                                  TextMessageWindowBudget budget) override;
    // The limit messages with exactly this parent just below (Previous) or
    // just above (Next) textMessageId, never the anchor itself, ascending.
    TextMessageSet selectPreviousTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId,
                                                    int limit, TextMessageWindowBudget budget) override;
    TextMessageSet selectNextTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId,
                                                int limit, TextMessageWindowBudget budget) override;
    // Not null: per room of the user's memberships, the messages without the
    // user's read timestamp (the creator's own included); rooms without such
    // messages have no entry.
    UnreadTextMessagesSummary unreadTextMessagesSummaryByUserId(qint64 userId) override;
    // Sets the user's read timestamp on every message of the set, replacing an
    // older one; ids without a row are skipped. All or nothing: a failure
    // part-way undoes the marks already written by the call.
    void setTextMessageReadTimestampsByTextMessageIds(const FlatSet<qint64> &textMessageIds, qint64 userId,
                                                      qint64 readTimestampUtcMillis) override;
    // Marks every message of the room that the user had not read and returns
    // their ids.
    FlatSet<qint64> setReadTimestampsForUnreadTextMessagesInRoom(qint64 roomId, qint64 userId,
                                                                 qint64 readTimestampUtcMillis) override;
    FlatSet<qint64> selectUserIdsWhoCreatedTextMessagesInRoom(qint64 roomId) override;
    // Not null, also for a room without messages.
    DiscussionChart discussionChartByRoomId(qint64 roomId) override;
    qint64 textMessageCount() override;
    // The first and the last top-level message of the room created in the
    // half-open interval [start, end); the null range when none was created
    // at or after start, or none before end. Not checked for first <= last.
    EntityIdRange topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(qint64 roomId,
                                                                        const TimeRange &createdTimeRange) override;

    // The rows of a window's "SELECT *", which reads from the end nearest
    // the boundary (descending ids when descending), until the budget stops
    // it; the rows after that one are never stepped.
    // Touches nothing but the statement: the window reader runs it on other
    // threads.
    static TextMessageSet selectWindow(SQLiteStatement *statement, bool descending, TextMessageWindowBudget budget,
                                       const char *whereName, SourceLocation location = SourceLocation::current());

private:
    // The row of a "SELECT *" statement, columns in table order.
    static TextMessage fromRow(const SQLiteStatement *statement);

    // The steps shared by the operations. A failure is logged and thrown with
    // the where name and the caller's source position.
    //
    // Steps a write once; anything but Done fails.
    static void stepWrite(SQLiteStatement *statement, const char *whereName,
                          SourceLocation location = SourceLocation::current());
    // Fails when the statement is left in error (after a row loop).
    static void throwIfError(const SQLiteStatement *statement, const char *whereName,
                             SourceLocation location = SourceLocation::current());
    // Steps a "SELECT *" once: the message of the row, or the null message.
    static TextMessage findOne(SQLiteStatement *statement, const char *whereName,
                               SourceLocation location = SourceLocation::current());
    // Every row of a "SELECT *"; the rows may come in any order.
    static TextMessageSet selectMany(SQLiteStatement *statement, const char *whereName,
                                     SourceLocation location = SourceLocation::current());
    // Every row of a "SELECT *" built at run time: a one-off statement, not
    // pooled, finalized however the call ends; opens no transaction.
    TextMessageSet selectOneOff(const QByteArray &sql, const char *whereName,
                                SourceLocation location = SourceLocation::current()) const;
    // Column 0 of every row, as ids.
    static FlatSet<qint64> selectIds(SQLiteStatement *statement, const char *whereName,
                                     SourceLocation location = SourceLocation::current());

    DaoImplNeeds *m_daoImplNeeds;
};

} // namespace storage_impl
