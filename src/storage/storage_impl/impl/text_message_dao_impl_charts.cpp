#include "storage/storage_impl/impl/text_message_dao_impl.h"

#include "persistent_data_entities/discussion_chart/discussion_chart.h"
#include "persistent_data_entities/entity_ids/entity_id_util.h"
#include "persistent_data_entities/issue_board/issue_chart.h"
#include "persistent_data_entities/issue_board/issue_filter.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/text_message/text_message_type.h"
#include "storage/storage_impl/impl/dao_impl_needs.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "storage/storage_impl/sqlite/sqlite_binder.h"
#include "storage/storage_impl/sqlite/sqlite_row_reader.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"
#include "storage/storage_impl/sqlite/sqlite_statement_resetter.h"

#include <QtCore/QScopeGuard>

// The structure of a room's messages: creators, discussion chart, issue chart.

namespace storage_impl {

IssueChart TextMessageDaoImpl::issueChart(const IssueFilter &issueFilter)
{
    // The rooms narrow the scan in SQL; the filter then tests every issue,
    // rooms included, on its decoded properties.
    QByteArray condition =
        "WHERE TEXT_MESSAGE_TYPE = " + QByteArray::number(TextMessageType(TextMessageType::Issue).value());
    if (!issueFilter.roomIds().values().isEmpty())
        condition += " AND ROOM_ID IN (" + joinEntityIds(issueFilter.roomIds(), 10).toUtf8() + ") ";
    const QByteArray sql = "SELECT TEXT_MESSAGE_ID, USER_ID, ROOM_ID, PROPERTIES FROM TEXT_MESSAGE " + condition + " "
        + "ORDER BY TEXT_MESSAGE_ID ASC";
    SQLiteStatement statement = m_daoImplNeeds->database()->prepare(sql);
    const auto finalizer = qScopeGuard([&statement] { statement.finalize(); });

    QHash<IssueStatus, FlatSet<qint64>> issueStatusToIssueIds;
    FlatSet<qint64> roomIds;
    FlatSet<qint64> creatorUserIds;
    FlatSet<qint64> assigneeUserIds;
    while (statement.step() == SQLiteStepResult::Row) {
        qint64 textMessageId = 0;
        qint64 userId = 0;
        qint64 roomId = 0;
        QByteArray blob;
        SQLiteRowReader(&statement) >> textMessageId >> userId >> roomId >> blob;
        const TextMessageProperties properties = TextMessageProperties::fromByteArray(blob);
        if (!issueFilter.matches(userId, roomId, properties))
            continue;
        issueStatusToIssueIds[properties.issueStatus()].insert(textMessageId);
        roomIds.insert(roomId);
        creatorUserIds.insert(userId);
        for (const qint64 assigneeUserId : properties.issueAssignees().values())
            assigneeUserIds.insert(assigneeUserId);
    }
    // A failed preparation leaves its code on the statement and ends up here too.
    throwIfError(&statement, "storage_impl::TextMessageDaoImpl::issueChart");
    return IssueChart(issueStatusToIssueIds, roomIds, creatorUserIds, assigneeUserIds);
}

FlatSet<qint64> TextMessageDaoImpl::selectUserIdsWhoCreatedTextMessagesInRoom(qint64 roomId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT DISTINCT USER_ID FROM TEXT_MESSAGE WHERE ROOM_ID = ? ORDER BY USER_ID ASC");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << roomId;
    return selectIds(statement, "storage_impl::TextMessageDaoImpl::selectUserIdsWhoCreatedTextMessagesInRoom");
}

DiscussionChart TextMessageDaoImpl::discussionChartByRoomId(qint64 roomId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT TEXT_MESSAGE_ID, PARENT_TEXT_MESSAGE_ID, CREATED_UTC_MILLIS FROM TEXT_MESSAGE WHERE ROOM_ID = ? ORDER "
        "BY TEXT_MESSAGE_ID ASC");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << roomId;
    FlatSet<qint64> topLevelTextMessageIds;
    QMap<qint64, FlatSet<qint64>> parentIdToChildTextMessageIds;
    QMap<qint64, qint64> textMessageIdToCreatedUtcMillis;
    while (statement->step() == SQLiteStepResult::Row) {
        qint64 textMessageId = 0;
        qint64 parentTextMessageId = 0;
        qint64 createdUtcMillis = 0;
        SQLiteRowReader(statement) >> textMessageId >> parentTextMessageId >> createdUtcMillis;
        if (parentTextMessageId < 1)
            topLevelTextMessageIds.insert(textMessageId);
        else
            parentIdToChildTextMessageIds[parentTextMessageId].insert(textMessageId);
        textMessageIdToCreatedUtcMillis.insert(textMessageIdToCreatedUtcMillis.cend(), textMessageId,
                                               createdUtcMillis);
    }
    throwIfError(statement, "storage_impl::TextMessageDaoImpl::discussionChartByRoomId");
    return DiscussionChart(roomId, topLevelTextMessageIds, parentIdToChildTextMessageIds,
                           textMessageIdToCreatedUtcMillis);
}

} // namespace storage_impl
