#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QMap>
#include <QtCore/QString>

class EntityIdRange;

// Maps each entity id of a room to the entity's last-modified time (UTC
// milliseconds), in ascending id order. Offers every reading and inserting
// operation of QMap besides its own.
class EntityIdToLastModifiedMap : public QMap<qint64, qint64>
{
public:
    EntityIdToLastModifiedMap() = default;
    EntityIdToLastModifiedMap(const QMap<qint64, qint64> &map)
        : QMap<qint64, qint64>(map)
    {
    }

    // The ids, ascending.
    FlatSet<qint64> entityIds() const;

    // The entries whose id lies in the range, both ends inclusive. The range's
    // null flag is not consulted; a range whose first id is above its last
    // gives an empty map.
    EntityIdToLastModifiedMap subMap(const EntityIdRange &range) const;

    // "EntityIdToLastModifiedMap[1:100, 2:200]".
    QString toString() const;
};
