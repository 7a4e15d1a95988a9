#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/text_message/issue_status.h"
#include "persistent_data_entities/text_message/issue_type.h"
#include "persistent_data_entities/text_message/text_message_priority.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <cstddef>

class TextMessageProperties;

// The selection of the task board. An empty set means any value. Also the key
// of the issue-chart cache, hence equality and qHash.
class IssueFilter
{
public:
    // Every set empty and the flag clear: every issue passes.
    IssueFilter() = default;
    IssueFilter(const FlatSet<qint64> &creatorUserIds, const FlatSet<qint64> &roomIds,
                const FlatSet<qint64> &assigneeUserIds, const FlatSet<IssueType> &issueTypes,
                const FlatSet<IssueStatus> &issueStatuses, const FlatSet<TextMessagePriority> &priorities,
                bool includeIssuesWithoutAssignees);

    const FlatSet<qint64> &creatorUserIds() const { return m_creatorUserIds; }
    const FlatSet<qint64> &roomIds() const { return m_roomIds; }
    const FlatSet<qint64> &assigneeUserIds() const { return m_assigneeUserIds; }
    const FlatSet<IssueType> &issueTypes() const { return m_issueTypes; }
    const FlatSet<IssueStatus> &issueStatuses() const { return m_issueStatuses; }
    const FlatSet<TextMessagePriority> &priorities() const { return m_priorities; }
    bool includeIssuesWithoutAssignees() const { return m_includeIssuesWithoutAssignees; }

    // Whether the issue passes: creator and room must be in their sets; when
    // the flag is set or assignees are given, an issue without assignees
    // passes exactly when the flag is set and one with assignees exactly when
    // one of them is in the set; type, status and priority must be in their
    // sets.
    bool matches(qint64 creatorUserId, qint64 roomId, const TextMessageProperties &properties) const;

    QString toString() const;

    friend bool operator==(const IssueFilter &a, const IssueFilter &b) = default;

private:
    FlatSet<qint64> m_creatorUserIds;
    FlatSet<qint64> m_roomIds;
    FlatSet<qint64> m_assigneeUserIds;
    FlatSet<IssueType> m_issueTypes;
    FlatSet<IssueStatus> m_issueStatuses;
    FlatSet<TextMessagePriority> m_priorities;
    bool m_includeIssuesWithoutAssignees = false;
};

// Equal filters hash equally.
size_t qHash(const IssueFilter &filter, size_t seed = 0) noexcept;
