#pragma once

#include "persistent_data_entities/local_data/local_data_item_data_type.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// A numbered blob that the server keeps for itself, with a declared type.
//
// The data of a TextMessagesReadTimestamps item is an ArgList of two
// Int64Lists of equal length: the text message ids ascending, and their read
// times (UTC ms) in the same order.
class LocalDataItem
{
public:
    // The null item: id 0, type Undefined, no data.
    LocalDataItem() = default;
    LocalDataItem(qint64 localDataItemId, LocalDataItemDataType dataType, const QByteArray &data);

    bool isNull() const { return m_isNull; }
    qint64 localDataItemId() const { return m_localDataItemId; }
    LocalDataItemDataType dataType() const { return m_dataType; }
    const QByteArray &data() const { return m_data; }

    // Text message id to read time. An item of another type logs
    // "Wrong data type:", data that cannot be read logs "Wrong args:", both at
    // critical level, and give an empty map. Of an id listed twice the first
    // pair wins.
    QMap<qint64, qint64> dataAsTextMessagesReadTimestamps() const;
    // Sets the type to TextMessagesReadTimestamps and encodes the map as the
    // data; the id and the null flag stay.
    void setDataAsTextMessagesReadTimestamps(const QMap<qint64, qint64> &readTimestamps);

    // The type's name and, for read timestamps, the ids and the times.
    QString toString() const;

private:
    bool m_isNull = true;
    qint64 m_localDataItemId = 0;
    LocalDataItemDataType m_dataType;
    QByteArray m_data;
};
