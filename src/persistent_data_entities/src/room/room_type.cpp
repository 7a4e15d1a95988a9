/*
 * Converts RoomType between its number and its name, logging unknown numbers at critical level.
 */
#include "persistent_data_entities/src/room/room_type.h"

#include <QtCore/QDebug>

RoomType RoomType::fromInt(int value)
{
    switch (value) {
    case Private:
        return Private;
    case Public:
        return Public;
    }
    qCritical() << "Unexpected value:" << value;
    // An unknown number becomes Private, not Public.
    return Private;
}

QString RoomType::name() const
{
    switch (m_value) {
    case Private:
        return QStringLiteral("Private");
    case Public:
        return QStringLiteral("Public");
    }
    qCritical() << "Unexpected m_value:" << toInt();
    // Names an out-of-range value by its decimal number.
    return QString::number(toInt());
}
