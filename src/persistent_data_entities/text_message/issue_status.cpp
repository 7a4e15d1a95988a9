/*
 * Maps IssueStatus numbers to enumerators and names through one table built from the member macro,
 * so adding a row there updates fromInt, allValues and name together.
 */
#include "persistent_data_entities/text_message/issue_status.h"

namespace {
constexpr qtaux::ClosedSetTable kIssueStatusMembers{{KESTRO_ISSUE_STATUS_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

IssueStatus IssueStatus::fromInt(int value)
{
    return IssueStatus(static_cast<Value>(
        kIssueStatusMembers.fromInt(value, Backlog, "Unexpected value:", QTAUX_LOG_SITE)));
}

const FlatSet<IssueStatus> &IssueStatus::allValues()
{
    // A function-local static: built on the first call and shared by every later call.
    static const FlatSet<IssueStatus> values(kIssueStatusMembers.valuesAs<IssueStatus>());
    return values;
}

QString IssueStatus::name() const
{
    return kIssueStatusMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}
