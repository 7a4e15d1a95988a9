#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of IssueStatus, one row each: X(number, Name).
#define KESTRO_ISSUE_STATUS_MEMBERS(X) \
    X(1, Backlog) \
    X(2, ToDo) \
    X(3, InProgress) \
    X(4, ToVerify) \
    X(5, Done) \
    X(7, Declined)

// The status of an issue. Stored and carried as its number; name() is what the
// web API writes into its JSON. There is no value 0 and no value 6: Declined
// is 7.
class IssueStatus
{
public:
    enum Value : qint8 { KESTRO_ISSUE_STATUS_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    constexpr IssueStatus(Value value)
        : m_value(value)
    {
    }

    // A stored or received number, taken without a check: name() reports a
    // number outside the enumeration.
    constexpr explicit IssueStatus(qint8 value)
        : m_value(value)
    {
    }

    // The value of that number. Any other number logs "Unexpected value:" and the
    // number at critical level and gives Backlog.
    static IssueStatus fromInt(int value);

    // Every value of the enumeration, ascending; built once, on first use.
    static const FlatSet<IssueStatus> &allValues();

    constexpr qint8 value() const { return m_value; }

    // The enumerator's name. A value outside the enumeration logs
    // "Unexpected m_value:" and the number at critical level and is named by
    // its number in decimal.
    QString name() const;

    friend constexpr bool operator==(IssueStatus a, IssueStatus b) = default;
    friend constexpr auto operator<=>(IssueStatus a, IssueStatus b) = default;

private:
    qint8 m_value;
};
