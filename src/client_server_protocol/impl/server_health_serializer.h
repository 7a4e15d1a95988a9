#pragma once

#include "persistent_data_entities/health/kestro_server_health.h"

#include <QtCore/QByteArray>

namespace client_server_protocol {

// The byte form of a KestroServerHealth inside a message's ByteArray
// argument: always an ArgList of fifteen elements, eight Int64 (uptime,
// sampling time, disk total, disk used by the database and by attachments,
// RAM total, free and used by the process), three Double (CPU usage in total,
// by the process and by the main thread) and four Int32 (TCP in and out, UDP
// in and out, bytes per second). The null state is not written: a null record
// writes fifteen zeros.
//
// Stateless; any thread.
class ServerHealthSerializer
{
public:
    ServerHealthSerializer() = delete;

    // True with a record that is not null. Bytes that are no ArgList log
    // "Cannot create args", a missing or mistyped element (empty bytes too)
    // logs "Wrong args:" with the list, both at critical level; then false and
    // *health unchanged. Later elements are ignored.
    static bool fromByteArray(const QByteArray &bytes, KestroServerHealth *health);
    static QByteArray toByteArray(const KestroServerHealth &health);
};

} // namespace client_server_protocol
