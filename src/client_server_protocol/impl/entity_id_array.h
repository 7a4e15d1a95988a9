#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

namespace client_server_protocol_impl {

// The id array that synchronisation requests carry in a ByteArray argument:
// the ids as consecutive signed 64-bit little-endian integers, ascending, with
// no count and no header; an empty set is empty bytes.
//
// Stateless; any thread.
class EntityIdArray
{
public:
    EntityIdArray() = delete;

    static QByteArray toByteArray(const FlatSet<qint64> &ids);
    // The first length / 8 ids, sorted with repeats dropped. A remainder of 1
    // to 7 bytes is ignored without a log. Never fails; sizes nothing beyond
    // the bytes given.
    static FlatSet<qint64> fromByteArray(const QByteArray &bytes);
};

} // namespace client_server_protocol_impl
