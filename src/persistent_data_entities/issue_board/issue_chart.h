#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/text_message/issue_status.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <cstddef>

// Lets IssueStatus key a QHash.
inline size_t qHash(IssueStatus status, size_t seed = 0) noexcept
{
    return qHash(status.value(), seed);
}

// What the storage answers to an IssueFilter: the passing issues under their
// status, and the rooms, creators and assignees that occur among them.
class IssueChart
{
public:
    // Everything empty.
    IssueChart() = default;
    IssueChart(const QHash<IssueStatus, FlatSet<qint64>> &issueStatusToIssueIds, const FlatSet<qint64> &roomIds,
               const FlatSet<qint64> &creatorUserIds, const FlatSet<qint64> &assigneeUserIds);

    const QHash<IssueStatus, FlatSet<qint64>> &issueStatusToIssueIds() const { return m_issueStatusToIssueIds; }
    const FlatSet<qint64> &roomIds() const { return m_roomIds; }
    const FlatSet<qint64> &creatorUserIds() const { return m_creatorUserIds; }
    const FlatSet<qint64> &assigneeUserIds() const { return m_assigneeUserIds; }

    // Issue counts per status (by name, in status order) and the id sets.
    QString toString() const;

private:
    QHash<IssueStatus, FlatSet<qint64>> m_issueStatusToIssueIds;
    FlatSet<qint64> m_roomIds;
    FlatSet<qint64> m_creatorUserIds;
    FlatSet<qint64> m_assigneeUserIds;
};
