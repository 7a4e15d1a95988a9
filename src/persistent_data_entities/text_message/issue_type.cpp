/*
 * Maps IssueType numbers to enumerators and names through one table built from the member macro,
 * so one new row there reaches fromInt, allValues and name.
 */
#include "persistent_data_entities/text_message/issue_type.h"

namespace {
constexpr qtaux::ClosedSetTable kIssueTypeMembers{{KESTRO_ISSUE_TYPE_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

IssueType IssueType::fromInt(int value)
{
    // Task is passed as the fallback for a number outside the table.
    return IssueType(static_cast<Value>(
        kIssueTypeMembers.fromInt(value, Task, "Unexpected value:", QTAUX_LOG_SITE)));
}

const FlatSet<IssueType> &IssueType::allValues()
{
    static const FlatSet<IssueType> values(kIssueTypeMembers.valuesAs<IssueType>());
    return values;
}

QString IssueType::name() const
{
    return kIssueTypeMembers.name(int(m_value), "Unexpected m_value:", QTAUX_LOG_SITE);
}
