/*
 * Converts IssueType between its number and its name and gives the set of all seven types; unknown
 * numbers are logged at critical level.
 */
#include "persistent_data_entities/src/text_message/issue_type.h"

#include <QtCore/QDebug>

IssueType IssueType::fromInt(int value)
{
    switch (value) {
    case Task:
    case Subtask:
    case Bug:
    case Epic:
    case Story:
    case FeatureRequest:
    case MergeRequest:
        // Only listed numbers reach the qint8 constructor, so the stored value is always a member.
        return IssueType(static_cast<qint8>(value));
    default:
        break;
    }
    qCritical() << "Unexpected value:" << value;
    // An unknown number becomes Task.
    return Task;
}

const FlatSet<IssueType> &IssueType::allValues()
{
    // Built once on first use; callers get the same set by reference.
    static const FlatSet<IssueType> values{Task, Subtask, Bug, Epic, Story, FeatureRequest, MergeRequest};
    return values;
}

QString IssueType::name() const
{
    switch (m_value) {
    case Task:
        return QStringLiteral("Task");
    case Subtask:
        return QStringLiteral("Subtask");
    case Bug:
        return QStringLiteral("Bug");
    case Epic:
        return QStringLiteral("Epic");
    case Story:
        return QStringLiteral("Story");
    case FeatureRequest:
        return QStringLiteral("FeatureRequest");
    case MergeRequest:
        return QStringLiteral("MergeRequest");
    default:
        break;
    }
    qCritical() << "Unexpected m_value:" << int(m_value);
    return QString::number(int(m_value));
}
