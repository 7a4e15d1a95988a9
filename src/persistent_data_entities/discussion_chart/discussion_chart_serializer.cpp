/*
 * Writes a DiscussionChart as ArgList bytes and reads it back. The two maps go into blobs of their
 * own, nested as byte-array elements of the outer list, and each has its own writer and reader
 * overload. The outer reader takes all four elements first, then both blobs are decoded, and only
 * then is the outer reader's error checked.
 */
#include "persistent_data_entities/discussion_chart/discussion_chart_serializer.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QDebug>

QByteArray DiscussionChartSerializer::toByteArray(const DiscussionChart &chart)
{
    // The null chart writes nothing, which is why fromByteArray treats empty bytes as the null
    // chart.
    if (chart.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt64(chart.roomId());
    args.appendInt64List(chart.topLevelTextMessageIds().values());
    // Nesting each map as a blob lets its reader loop with hasNext until the bytes run out, with
    // no entry count stored.
    args.appendByteArray(toByteArray(chart.parentIdToChildTextMessageIds()));
    args.appendByteArray(toByteArray(chart.textMessageIdToCreatedUtcMillis()));
    return args.toByteArray();
}

QByteArray DiscussionChartSerializer::toByteArray(const QMap<qint64, FlatSet<qint64>> &parentIdToChildTextMessageIds)
{
    ArgList args;
    for (auto it = parentIdToChildTextMessageIds.cbegin(); it != parentIdToChildTextMessageIds.cend(); ++it) {
        args.appendInt64(it.key());
        // QMap iterates in ascending key order, so equal maps always give equal bytes.
        args.appendInt64List(it.value().values());
    }
    return args.toByteArray();
}

QByteArray DiscussionChartSerializer::toByteArray(const QMap<qint64, qint64> &textMessageIdToCreatedUtcMillis)
{
    ArgList args;
    for (auto it = textMessageIdToCreatedUtcMillis.cbegin(); it != textMessageIdToCreatedUtcMillis.cend(); ++it) {
        args.appendInt64(it.key());
        // Same ascending order as the children blob: id first, then creation time, per entry.
        args.appendInt64(it.value());
    }
    return args.toByteArray();
}

DiscussionChart DiscussionChartSerializer::fromByteArray(const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        return DiscussionChart();
    }
    ArgReader reader(bytes);
    const qint64 roomId = reader.readInt64();
    const FlatSet<qint64> topLevelTextMessageIds(reader.readInt64List());
    const QByteArray childrenBlob = reader.readByteArray();
    const QByteArray createdTimesBlob = reader.readByteArray();

    QMap<qint64, FlatSet<qint64>> parentIdToChildTextMessageIds;
    // Each blob has its own reader, so an error inside it is logged and the null chart returned
    // here, before the outer reader is checked.
    if (!fromByteArray(childrenBlob, &parentIdToChildTextMessageIds)) {
        return DiscussionChart();
    }
    QMap<qint64, qint64> textMessageIdToCreatedUtcMillis;
    if (!fromByteArray(createdTimesBlob, &textMessageIdToCreatedUtcMillis)) {
        return DiscussionChart();
    }
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return DiscussionChart();
    }
    return DiscussionChart(roomId, topLevelTextMessageIds, parentIdToChildTextMessageIds,
                           textMessageIdToCreatedUtcMillis);
}

bool DiscussionChartSerializer::fromByteArray(const QByteArray &bytes,
                                              QMap<qint64, FlatSet<qint64>> *parentIdToChildTextMessageIds)
{
    ArgReader reader(bytes);
    QMap<qint64, FlatSet<qint64>> result;
    while (reader.hasNext()) {
        const qint64 parentId = reader.readInt64();
        const FlatSet<qint64> childIds(reader.readInt64List());
        // A parent read with an error is not inserted with partial values; the error then fails
        // the whole call below.
        if (!reader.hasError()) {
            result.insert(parentId, childIds);
        }
    }
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    *parentIdToChildTextMessageIds = result;
    return true;
}

bool DiscussionChartSerializer::fromByteArray(const QByteArray &bytes,
                                              QMap<qint64, qint64> *textMessageIdToCreatedUtcMillis)
{
    ArgReader reader(bytes);
    QMap<qint64, qint64> result;
    while (reader.hasNext()) {
        const qint64 textMessageId = reader.readInt64();
        const qint64 createdUtcMillis = reader.readInt64();
        // A pair read with an error is skipped rather than inserted half-read; the error then
        // fails the call below.
        if (!reader.hasError()) {
            result.insert(textMessageId, createdUtcMillis);
        }
    }
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    *textMessageIdToCreatedUtcMillis = result;
    return true;
}
