/*
 * Decides whether an issue passes the task board selection, and provides the selection's text and
 * a hash so it can key a cache. Each criterion is a FlatSet in which an empty set lets every value
 * through. matches tests creator and room first, then assignees, then type, status and priority,
 * and returns false at the first miss.
 */
#include "persistent_data_entities/issue_board/issue_filter.h"

#include "persistent_data_entities/text_message/text_message_properties.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QStringList>

namespace {

// Joins the enumerators' names in set order inside braces, so an empty set prints as {}.
template<typename E>
QString enumSetText(const FlatSet<E> &set)
{
    QStringList names;
    for (const E &value : set.values()) {
        names.append(value.name());
    }
    return QLatin1Char('{') + names.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Each set's size goes in after its elements, so that moving a value from
// one set to the next changes the hash.
template<typename E>
size_t hashEnumSet(size_t seed, const FlatSet<E> &set)
{
    for (const E &value : set.values()) {
        // The raw enumerator value is mixed in, so the hash depends on the numbers and not on the
        // names.
        seed = qHashMulti(seed, value.value());
    }
    return qHashMulti(seed, set.values().size());
}

size_t hashIdSet(size_t seed, const FlatSet<qint64> &set)
{
    // The ids are mixed in ascending order, which FlatSet guarantees, and then the count, as with
    // the enumeration sets.
    return qHashMulti(qHashRange(set.values().cbegin(), set.values().cend(), seed), set.values().size());
}

} // namespace

IssueFilter::IssueFilter(const FlatSet<qint64> &creatorUserIds, const FlatSet<qint64> &roomIds,
                         const FlatSet<qint64> &assigneeUserIds, const FlatSet<IssueType> &issueTypes,
                         const FlatSet<IssueStatus> &issueStatuses, const FlatSet<TextMessagePriority> &priorities,
                         bool includeIssuesWithoutAssignees)
    : m_creatorUserIds(creatorUserIds)
    , m_roomIds(roomIds)
    , m_assigneeUserIds(assigneeUserIds)
    , m_issueTypes(issueTypes)
    , m_issueStatuses(issueStatuses)
    , m_priorities(priorities)
    , m_includeIssuesWithoutAssignees(includeIssuesWithoutAssignees)
{
}

bool IssueFilter::matches(qint64 creatorUserId, qint64 roomId, const TextMessageProperties &properties) const
{
    if (!m_creatorUserIds.isEmptyOrContains(creatorUserId) || !m_roomIds.isEmptyOrContains(roomId)) {
        return false;
    }
    // With the flag clear and no assignees chosen, assignees are not looked at. With the flag set
    // and the set empty, only issues without assignees get past this step, because no assignee can
    // be found in an empty set.
    if (m_includeIssuesWithoutAssignees || !m_assigneeUserIds.values().isEmpty()) {
        const FlatSet<qint64> &assignees = properties.issueAssignees();
        if (assignees.values().isEmpty()) {
            if (!m_includeIssuesWithoutAssignees) {
                return false;
            }
        } else {
            // One chosen assignee is enough: with {5} chosen, an issue assigned to {3, 5} passes
            // here and one assigned to {3} does not.
            bool anyAssigneeSelected = false;
            for (qint64 assignee : assignees.values()) {
                if (m_assigneeUserIds.contains(assignee)) {
                    anyAssigneeSelected = true;
                    break;
                }
            }
            if (!anyAssigneeSelected) {
                return false;
            }
        }
    }
    return m_issueTypes.isEmptyOrContains(properties.issueType())
        && m_issueStatuses.isEmptyOrContains(properties.issueStatus())
        && m_priorities.isEmptyOrContains(properties.priority());
}

QString IssueFilter::toString() const
{
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("IssueFilter::toString")));
    builder.addInt64List(QStringLiteral("m_creatorUserIds"), m_creatorUserIds.values());
    builder.addInt64List(QStringLiteral("m_roomIds"), m_roomIds.values());
    builder.addInt64List(QStringLiteral("m_assigneeUserIds"), m_assigneeUserIds.values());
    builder.add(QStringLiteral("m_issueTypes"), enumSetText(m_issueTypes));
    builder.add(QStringLiteral("m_issueStatuses"), enumSetText(m_issueStatuses));
    builder.add(QStringLiteral("m_priorities"), enumSetText(m_priorities));
    builder.addBool(QStringLiteral("m_includeIssuesWithoutAssignees"), m_includeIssuesWithoutAssignees);
    return builder.toString();
}

size_t qHash(const IssueFilter &filter, size_t seed) noexcept
{
    // Every field goes into the hash in declaration order, and these are the same fields the
    // defaulted equality compares. Because FlatSet keeps its values sorted and unique, equal
    // filters feed identical sequences.
    seed = hashIdSet(seed, filter.creatorUserIds());
    seed = hashIdSet(seed, filter.roomIds());
    seed = hashIdSet(seed, filter.assigneeUserIds());
    seed = hashEnumSet(seed, filter.issueTypes());
    seed = hashEnumSet(seed, filter.issueStatuses());
    seed = hashEnumSet(seed, filter.priorities());
    return qHashMulti(seed, filter.includeIssuesWithoutAssignees());
}
