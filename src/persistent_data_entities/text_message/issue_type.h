#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of IssueType, one row each: X(number, Name).
#define KESTRO_ISSUE_TYPE_MEMBERS(X) \
    X(1, Task) \
    X(2, Subtask) \
    X(3, Bug) \
    X(4, Epic) \
    X(5, Story) \
    X(6, FeatureRequest) \
    X(7, MergeRequest)

// The type of an issue. Stored and carried as its number; name() is what the
// web API writes into its JSON. There is no value 0.
class IssueType
{
public:
    enum Value : qint8 { KESTRO_ISSUE_TYPE_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    constexpr IssueType(Value value)
        : m_value(value)
    {
    }

    // A stored or received number, taken without a check: name() reports a
    // number outside the enumeration.
    constexpr explicit IssueType(qint8 value)
        : m_value(value)
    {
    }

    // The value of that number. Any other number logs "Unexpected value:" and the
    // number at critical level and gives Task.
    static IssueType fromInt(int value);

    // Every value of the enumeration, ascending; built once, on first use.
    static const FlatSet<IssueType> &allValues();

    constexpr qint8 value() const { return m_value; }

    // The enumerator's name. A value outside the enumeration logs
    // "Unexpected m_value:" and the number at critical level and is named by
    // its number in decimal.
    QString name() const;

    friend constexpr bool operator==(IssueType a, IssueType b) = default;
    friend constexpr auto operator<=>(IssueType a, IssueType b) = default;

private:
    qint8 m_value;
};
