#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QtGlobal>

namespace client_server_protocol_impl {

// The user and room ids that a request carries: an Int64List on the wire, a
// FlatSet in the message, so that every reader of a request gets the ids
// ascending and without repeats whatever order the client sent. Written
// ascending.
//
// Stateless; any thread.
class IdSetArgs
{
public:
    IdSetArgs() = delete;

    // The next element as an Int64List, sorted with repeats dropped. A missing
    // or mistyped element sets the reader's error and gives an empty set.
    static FlatSet<qint64> read(ArgReader *reader);
    // The element at index as a set: true and *ids set when it is an
    // Int64List, else false with *ids unchanged.
    static bool get(const ArgList &args, qsizetype index, FlatSet<qint64> *ids);
    static void append(ArgList *args, const FlatSet<qint64> &ids);
};

} // namespace client_server_protocol_impl
