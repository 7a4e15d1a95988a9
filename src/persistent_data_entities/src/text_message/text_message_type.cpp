/*
 * Converts TextMessageType between its number and its name; unknown numbers are logged at critical
 * level and become Regular.
 */
#include "persistent_data_entities/src/text_message/text_message_type.h"

#include <QtCore/QDebug>

TextMessageType TextMessageType::fromInt(int value)
{
    switch (value) {
    case Regular:
    case Issue:
    case Meeting:
        // Only the three listed numbers reach the constructor, so it holds a member.
        return TextMessageType(static_cast<qint16>(value));
    default:
        break;
    }
    qCritical() << "Unexpected value:" << value;
    return Regular;
}

QString TextMessageType::name() const
{
    switch (m_value) {
    case Regular:
        return QStringLiteral("Regular");
    case Issue:
        return QStringLiteral("Issue");
    case Meeting:
        return QStringLiteral("Meeting");
    default:
        break;
    }
    // Names an unknown value by its decimal number.
    qCritical() << "Unexpected m_value:" << int(m_value);
    return QString::number(int(m_value));
}
