/*
 * Turns stored numbers into VideoCodingFormat values and values into names, logging any number
 * outside the enumeration at critical level.
 */
#include "persistent_data_entities/src/media/video_coding_format.h"

#include <QtCore/QDebug>

VideoCodingFormat VideoCodingFormat::fromInt(int intValue)
{
    switch (intValue) {
    case Undefined:
    case H264:
    case H265:
    case VP9:
        // Only the four listed numbers get here, so the cast always gives a member.
        return VideoCodingFormat(static_cast<Value>(intValue));
    default:
        break;
    }
    qCritical() << "Unexpected intValue:" << intValue;
    return Undefined;
}

QString VideoCodingFormat::name() const
{
    switch (m_value) {
    case Undefined:
        return QStringLiteral("Undefined");
    case H264:
        return QStringLiteral("H264");
    case H265:
        return QStringLiteral("H265");
    case VP9:
        return QStringLiteral("VP9");
    }
    // Reached by a number outside the enumeration, such as one given to the unchecked raw
    // constructor.
    qCritical() << "Unhandled case:" << toInt();
    return QString::number(toInt());
}
