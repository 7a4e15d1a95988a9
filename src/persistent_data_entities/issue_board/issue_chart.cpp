/*
 * Carries a storage answer for the task board: issue ids grouped by status, plus the room, creator
 * and assignee id sets found among those issues. toString reduces each group to a per-status
 * count.
 */
#include "persistent_data_entities/issue_board/issue_chart.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QStringList>

IssueChart::IssueChart(const QHash<IssueStatus, FlatSet<qint64>> &issueStatusToIssueIds,
                       const FlatSet<qint64> &roomIds, const FlatSet<qint64> &creatorUserIds,
                       const FlatSet<qint64> &assigneeUserIds)
    : m_issueStatusToIssueIds(issueStatusToIssueIds)
    , m_roomIds(roomIds)
    , m_creatorUserIds(creatorUserIds)
    , m_assigneeUserIds(assigneeUserIds)
{
}

QString IssueChart::toString() const
{
    // The hash has no order of its own: print the statuses in ascending order.
    const FlatSet<IssueStatus> statuses(m_issueStatusToIssueIds.keys());
    QStringList counts;
    // FlatSet orders the statuses by their signed byte value, so the printed order is the same on
    // every run even though the hash's key order is not.
    for (const IssueStatus &status : statuses.values()) {
        // Only the count is printed: a status holding ids {4, 7, 9} shows as its name, a colon and
        // 3.
        counts.append(status.name() + QLatin1Char(':')
                      + QString::number(m_issueStatusToIssueIds.value(status).values().size()));
    }
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("IssueChart::toString")));
    builder.add(QStringLiteral("issueCountByStatus"),
                QLatin1Char('{') + counts.join(QLatin1Char(',')) + QLatin1Char('}'));
    builder.addInt64List(QStringLiteral("m_roomIds"), m_roomIds.values());
    builder.addInt64List(QStringLiteral("m_creatorUserIds"), m_creatorUserIds.values());
    builder.addInt64List(QStringLiteral("m_assigneeUserIds"), m_assigneeUserIds.values());
    return builder.toString();
}
