#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// What the data of a local data item holds. Stored in the database as its
// number: never renumber.
class LocalDataItemDataType
{
public:
    enum Value : quint8 {
        Undefined = 0,
        TextMessagesReadTimestamps = 1,
        StorageCache = 2,
    };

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
