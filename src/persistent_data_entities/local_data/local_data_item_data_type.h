#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The members of LocalDataItemDataType, one row each: X(number, Name).
#define KESTRO_LOCAL_DATA_ITEM_DATA_TYPE_MEMBERS(X) \
    X(0, Undefined) \
    X(1, TextMessagesReadTimestamps) \
    X(2, StorageCache)

// What the data of a local data item holds. Stored in the database as its
// number: never renumber.
class LocalDataItemDataType
{
public:
    enum Value : quint8 { KESTRO_LOCAL_DATA_ITEM_DATA_TYPE_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    constexpr LocalDataItemDataType() = default;
    constexpr LocalDataItemDataType(Value value) : m_value(value) {}
    // Takes the raw byte without a check: name() reports a byte outside the
    // enumeration.
    constexpr explicit LocalDataItemDataType(quint8 rawValue) : m_value(static_cast<Value>(rawValue)) {}

    // 0, 1 and 2 give their value; any other number logs "Unexpected value:"
    // at critical level and gives Undefined.
    static LocalDataItemDataType fromInt(int intValue);

    constexpr Value value() const { return m_value; }
    constexpr int toInt() const { return m_value; }

    // The enumerator's name; a byte outside the enumeration logs
    // "Unexpected m_value:" at critical level and gives the number.
    QString name() const;

    friend constexpr bool operator==(LocalDataItemDataType a, LocalDataItemDataType b) = default;

private:
    Value m_value = Undefined;
};
