#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The one-byte type tag in front of every element of an ArgList byte form.
// The numbers are part of the wire and of stored blobs: never renumber.
class ArgType
{
public:
    enum Value : quint8 {
        Invalid = 0,
        Bool = 1,
        Int8 = 2,
        UInt8 = 3,
        Int16 = 4,
        UInt16 = 5,
        Int32 = 6,
        UInt32 = 7,
        Int64 = 8,
        UInt64 = 9,
        Float = 10,
        Double = 11,
        Int8List = 12,
        UInt8List = 13,
        Int16List = 14,
        UInt16List = 15,
        Int32List = 16,
        UInt32List = 17,
        Int64List = 18,
        UInt64List = 19,
        FloatList = 20,
        DoubleList = 21,
        ArgList = 22,
        BitArray = 23,
        ByteArray = 24,
        ByteArrayList = 25,
        String = 26,
        StringList = 27,
        Point = 28,
        PointF = 29,
        Size = 30,
        SizeF = 31,
        Line = 32,
        LineF = 33,
        Rect = 34,
        RectF = 35,
    };

    constexpr ArgType() = default;
    constexpr ArgType(Value value) : m_value(value) {}

    // 1..35 map to the value of the same number; anything else is Invalid.
    // Never logs: the parser feeds it raw input bytes.
    static constexpr ArgType fromInt(int intValue)
    {
        return (intValue >= Bool && intValue <= RectF) ? ArgType(static_cast<Value>(intValue))
                                                       : ArgType(Invalid);
    }

    constexpr Value value() const { return m_value; }
    constexpr int toInt() const { return m_value; }

    // The type's name ("Int32", "StringList", ...); a number outside the
    // enumeration gives the number in decimal.
    QString name() const;

    friend constexpr bool operator==(ArgType a, ArgType b) { return a.m_value == b.m_value; }
    friend constexpr bool operator==(ArgType a, Value b) { return a.m_value == b; }

private:
    Value m_value = Invalid;
};
