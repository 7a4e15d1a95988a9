#pragma once

#include "persistent_data_entities/discussion_chart/discussion_chart.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QtGlobal>

// The byte forms of a DiscussionChart and of its two maps, all ArgList bytes.
//
// Chart blob: empty for the null chart, else Int64 roomId, Int64List of the
// top-level ids, ByteArray children blob, ByteArray creation-time blob.
// Children blob: per entry in ascending key order, Int64 parent id and
// Int64List of its discussion message ids. Creation-time blob: per entry in
// ascending key order, Int64 message id and Int64 creation time. An empty map
// is an empty blob.
class DiscussionChartSerializer
{
public:
    DiscussionChartSerializer() = delete;

    static QByteArray toByteArray(const DiscussionChart &chart);
    static QByteArray toByteArray(const QMap<qint64, FlatSet<qint64>> &parentIdToChildTextMessageIds);
    static QByteArray toByteArray(const QMap<qint64, qint64> &textMessageIdToCreatedUtcMillis);

    // Empty bytes give the null chart silently; bytes that cannot be read give
    // it after one critical line with the first error. Id lists are sorted and
    // rid of duplicates; elements after the fourth are ignored.
    [[nodiscard]] static DiscussionChart fromByteArray(const QByteArray &bytes);
    // On success *parentIdToChildTextMessageIds is replaced and true returned;
    // a later duplicate key replaces an earlier one. On failure the reader's
    // error is logged at critical level and the map is left as it was.
    [[nodiscard]] static bool fromByteArray(
        const QByteArray &bytes, QMap<qint64, FlatSet<qint64>> *parentIdToChildTextMessageIds);
    [[nodiscard]] static bool fromByteArray(
        const QByteArray &bytes, QMap<qint64, qint64> *textMessageIdToCreatedUtcMillis);
};
