/*
 * Entity-id helpers: a comma-joined text of an id set in its stored ascending order, and the test
 * for a real id.
 */
#include "persistent_data_entities/entity_ids/entity_id_util.h"

QString joinEntityIds(const FlatSet<qint64> &entityIds, int base)
{
    QString text;
    const QList<qint64> &ids = entityIds.values();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i > 0) {
            text += QLatin1Char(',');
        }
        text += QString::number(ids.at(i), base);
    }
    return text;
}

bool isValidEntityId(qint64 entityId)
{
    return entityId > 0;
}
