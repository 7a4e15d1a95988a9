#pragma once

#include <QtCore/QtGlobal>

// The kind of entity whose ids a counter hands out: the key of ID_COUNTER.
// Stored as its signed one-byte value, bound sign-extended to 64 bits.
class EntityType
{
public:
    static constexpr qint8 User = 1;
    static constexpr qint8 Room = 2;
    static constexpr qint8 TextMessage = 3;
    static constexpr qint8 Attachment = 5;
    static constexpr qint8 LocalDataItem = 6;

    constexpr EntityType(qint8 value)
        : m_value(value)
    {
    }

    constexpr qint8 value() const { return m_value; }

    friend constexpr bool operator==(EntityType a, EntityType b) = default;

private:
    qint8 m_value;
};
