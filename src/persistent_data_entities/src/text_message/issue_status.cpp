/*
 * Converts IssueStatus between its number and its name and gives the set of all six statuses;
 * unknown numbers are logged at critical level.
 */
#include "persistent_data_entities/src/text_message/issue_status.h"

#include <QtCore/QDebug>

IssueStatus IssueStatus::fromInt(int value)
{
    switch (value) {
    case Backlog:
    case ToDo:
    case InProgress:
    case ToVerify:
    case Done:
    case Declined:
        // Only listed numbers reach the explicit qint8 constructor, so it holds a member.
        return IssueStatus(static_cast<qint8>(value));
    default:
        break;
    }
    qCritical() << "Unexpected value:" << value;
    // An unknown number becomes Backlog.
    return Backlog;
}

const FlatSet<IssueStatus> &IssueStatus::allValues()
{
    // Built once on first use and shared by reference.
    static const FlatSet<IssueStatus> values{Backlog, ToDo, InProgress, ToVerify, Done, Declined};
    return values;
}

QString IssueStatus::name() const
{
    switch (m_value) {
    case Backlog:
        return QStringLiteral("Backlog");
    case ToDo:
        return QStringLiteral("ToDo");
    case InProgress:
        return QStringLiteral("InProgress");
    case ToVerify:
        return QStringLiteral("ToVerify");
    case Done:
        return QStringLiteral("Done");
    case Declined:
        return QStringLiteral("Declined");
    default:
        break;
    }
    qCritical() << "Unexpected m_value:" << int(m_value);
    return QString::number(int(m_value));
}
