/*
 * Maps stored numbers to local data item types and types to names. Numbers outside the enumeration
 * log at critical level in both directions.
 */
#include "persistent_data_entities/src/local_data/local_data_item_data_type.h"

#include <QtCore/QDebug>

LocalDataItemDataType LocalDataItemDataType::fromInt(int intValue)
{
    // Example: 2 gives StorageCache; 3 or -1 logs and gives Undefined.
    switch (intValue) {
    case Undefined:
    case TextMessagesReadTimestamps:
    case StorageCache:
        return LocalDataItemDataType(static_cast<Value>(intValue));
    default:
        break;
    }
    qCritical() << "Unexpected value:" << intValue;
    return Undefined;
}

QString LocalDataItemDataType::name() const
{
    // This switch has no default. A byte outside 0 to 2, which the unchecked raw constructor lets
    // in, matches no case and reaches the log below. For example, 7 gives the text "7".
    switch (m_value) {
    case Undefined:
        return QStringLiteral("Undefined");
    case TextMessagesReadTimestamps:
        return QStringLiteral("TextMessagesReadTimestamps");
    case StorageCache:
        return QStringLiteral("StorageCache");
    }
    qCritical() << "Unexpected m_value:" << toInt();
    return QString::number(toInt());
}
