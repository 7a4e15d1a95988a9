/*
 * Converts TextMessagePriority between its number and its name, logging any number outside the six
 * priorities at critical level.
 */
#include "persistent_data_entities/src/text_message/text_message_priority.h"

#include <QtCore/QDebug>

TextMessagePriority TextMessagePriority::fromInt(int value)
{
    switch (value) {
    case Blocker:
    case Critical:
    case High:
    case Normal:
    case Low:
    case Trivial:
        // Only listed numbers reach the constructor.
        return TextMessagePriority(static_cast<qint8>(value));
    default:
        break;
    }
    qCritical() << "Unexpected value:" << value;
    // An unknown number becomes Normal, not the first listed priority.
    return Normal;
}

QString TextMessagePriority::name() const
{
    switch (m_value) {
    case Blocker:
        return QStringLiteral("Blocker");
    case Critical:
        return QStringLiteral("Critical");
    case High:
        return QStringLiteral("High");
    case Normal:
        return QStringLiteral("Normal");
    case Low:
        return QStringLiteral("Low");
    case Trivial:
        return QStringLiteral("Trivial");
    default:
        break;
    }
    // An unknown value is named by its decimal number.
    qCritical() << "Unexpected m_value:" << int(m_value);
    return QString::number(int(m_value));
}
