/*
 * Adds id-set extraction, range slicing and a debug text to the QMap of entity ids to
 * last-modified times. Each of them walks the entries in ascending key order.
 */
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"

#include "persistent_data_entities/entity_ids/entity_id_range.h"

FlatSet<qint64> EntityIdToLastModifiedMap::entityIds() const
{
    // Keys come out ascending, so every insert is an append.
    FlatSet<qint64> ids;
    for (auto it = cbegin(); it != cend(); ++it) {
        ids.insert(it.key());
    }
    return ids;
}

EntityIdToLastModifiedMap EntityIdToLastModifiedMap::subMap(const EntityIdRange &range) const
{
    EntityIdToLastModifiedMap result;
    // Checked first. For first 9 and last 5, lowerBound(9) would lie past upperBound(5), and the
    // loop would never meet end.
    if (range.firstEntityId() > range.lastEntityId()) {
        return result;
    }
    // upperBound keeps the last id inclusive. For example, range 2..4 over keys 1,2,3,4,5 gives 2,
    // 3 and 4.
    const auto end = upperBound(range.lastEntityId());
    for (auto it = lowerBound(range.firstEntityId()); it != end; ++it) {
        // Appending at the end of a QMap is the cheap case.
        result.insert(result.cend(), it.key(), it.value());
    }
    return result;
}

QString EntityIdToLastModifiedMap::toString() const
{
    QString text = QStringLiteral("EntityIdToLastModifiedMap[");
    bool first = true;
    for (auto it = cbegin(); it != cend(); ++it) {
        if (!first) {
            text += QLatin1String(", ");
        }
        first = false;
        text += QString::number(it.key()) + QLatin1Char(':') + QString::number(it.value());
    }
    text += QLatin1Char(']');
    return text;
}
