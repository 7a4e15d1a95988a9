/*
 * Converts between the wire's Int64List and a FlatSet for id arguments, the FlatSet constructor
 * doing the sorting and the dropping of repeats.
 */
#include "client_server_protocol/impl/id_set_args.h"

namespace client_server_protocol_impl {

FlatSet<qint64> IdSetArgs::read(ArgReader *reader)
{
    return FlatSet<qint64>(reader->readInt64List());
}

bool IdSetArgs::get(const ArgList &args, qsizetype index, FlatSet<qint64> *ids)
{
    QList<qint64> values;
    // A wrong element returns before the assignment, keeping *ids.
    if (!args.getInt64List(index, &values))
        return false;
    *ids = FlatSet<qint64>(std::move(values));
    return true;
}

void IdSetArgs::append(ArgList *args, const FlatSet<qint64> &ids)
{
    args->appendInt64List(ids.values());
}

} // namespace client_server_protocol_impl
