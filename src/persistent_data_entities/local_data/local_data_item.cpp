/*
 * A typed, numbered blob with a codec for the read-timestamps type. The setter splits a map into
 * parallel id and time lists packed into an ArgList, and the getter unpacks them back into a map.
 * toString decodes the data only for that type.
 */
#include "persistent_data_entities/local_data/local_data_item.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDebug>
#include <QtCore/QList>

LocalDataItem::LocalDataItem(qint64 localDataItemId, LocalDataItemDataType dataType, const QByteArray &data)
    : m_isNull(false)
    , m_localDataItemId(localDataItemId)
    , m_dataType(dataType)
    , m_data(data)
{
}

QMap<qint64, qint64> LocalDataItem::dataAsTextMessagesReadTimestamps() const
{
    if (m_dataType != LocalDataItemDataType::TextMessagesReadTimestamps) {
        qCritical() << "Wrong data type:" << m_dataType.name();
        return {};
    }
    ArgList args;
    QList<qint64> textMessageIds;
    QList<qint64> readTimestamps;
    // If the blob does not parse, a list is missing at index 0 or 1, or the lengths differ, the
    // result stays empty rather than partly filled.
    if (!ArgList::fromByteArray(m_data, &args) || !args.getInt64List(0, &textMessageIds)
        || !args.getInt64List(1, &readTimestamps) || textMessageIds.size() != readTimestamps.size()) {
        qCritical() << "Wrong args:" << args.toString();
        return {};
    }
    QMap<qint64, qint64> result;
    // Backwards, so that of an id listed twice its first pair is the one kept.
    for (qsizetype i = textMessageIds.size() - 1; i >= 0; --i) {
        // QMap::insert replaces an existing key, so the last insert wins: ids [7, 3, 7] with times
        // [100, 200, 300] give {3: 200, 7: 100}.
        result.insert(textMessageIds.at(i), readTimestamps.at(i));
    }
    return result;
}

void LocalDataItem::setDataAsTextMessagesReadTimestamps(const QMap<qint64, qint64> &readTimestamps)
{
    m_dataType = LocalDataItemDataType::TextMessagesReadTimestamps;
    QList<qint64> ids;
    QList<qint64> times;
    ids.reserve(readTimestamps.size());
    times.reserve(readTimestamps.size());
    // A QMap iterates in ascending key order, so the ids are written ascending and each time stays
    // at its id's position.
    for (auto it = readTimestamps.cbegin(); it != readTimestamps.cend(); ++it) {
        ids.append(it.key());
        times.append(it.value());
    }
    ArgList args;
    args.appendInt64List(ids);
    args.appendInt64List(times);
    m_data = args.toByteArray();
}

QString LocalDataItem::toString() const
{
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("LocalDataItem::toString")));
    builder.add(QStringLiteral("m_dataType.name()"), m_dataType.name());
    if (m_dataType == LocalDataItemDataType::TextMessagesReadTimestamps) {
        // On bad data this decoding logs at critical level, and then two empty lists are printed.
        const QMap<qint64, qint64> readTimestamps = dataAsTextMessagesReadTimestamps();
        builder.addInt64List(QStringLiteral("textMessageIds"), readTimestamps.keys());
        builder.addInt64List(QStringLiteral("readTimestamps"), readTimestamps.values());
    }
    return builder.toString();
}
