#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QString>

// The ids written as integers in the given base, ascending, joined by ","
// without blanks ("1,22,333"); an empty set gives an empty text. Meant for
// the parentheses of an SQL IN list.
QString joinEntityIds(const FlatSet<qint64> &entityIds, int base);

// True for a real entity id, that is one greater than 0.
bool isValidEntityId(qint64 entityId);
