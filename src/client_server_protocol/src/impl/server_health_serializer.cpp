/*
 * Turns KestroServerHealth into ArgList bytes and back, as fifteen positional values. Eight Int64
 * byte and millisecond counts come first, then three Double CPU percentages, then four Int32
 * network rates. Unlike the record serializers, empty bytes are not special-cased here, and all
 * fifteen values are required.
 */
#include "client_server_protocol/src/impl/server_health_serializer.h"

#include "qtaux/qtaux_core/src/serialization/arg_list.h"

#include <QtCore/QDebug>

#include <array>

namespace client_server_protocol {

bool ServerHealthSerializer::fromByteArray(const QByteArray &bytes, KestroServerHealth *health)
{
    ArgList args;
    // Bytes that do not form an argument list fail before any field is read.
    if (!ArgList::fromByteArray(bytes, &args)) {
        qCritical() << "Cannot create args";
        return false;
    }
    // The arrays are value-initialised to zero, and the running index maps array slots onto list
    // positions: slots 0–7, then 8–10, then 11–14.
    std::array<qint64, 8> int64s{};
    std::array<double, 3> doubles{};
    std::array<qint32, 4> int32s{};
    qsizetype index = 0;
    // With ok chained by &&, the first failed get stops every later get. The loops still run
    // through, but they do not touch the list.
    bool ok = true;
    for (qint64 &value : int64s) {
        ok = ok && args.getInt64(index++, &value);
    }
    for (double &value : doubles) {
        ok = ok && args.getDouble(index++, &value);
    }
    for (qint32 &value : int32s) {
        ok = ok && args.getInt32(index++, &value);
    }
    // A missing or mistyped value at any of the fifteen positions fails the whole decode, logs the
    // list, and leaves *health untouched.
    if (!ok) {
        qCritical() << "Wrong args:" << args.toString();
        return false;
    }
    *health = KestroServerHealth(int64s[0], int64s[1], int64s[2], int64s[3], int64s[4], int64s[5], int64s[6],
                                 int64s[7], doubles[0], doubles[1], doubles[2], int32s[0], int32s[1], int32s[2],
                                 int32s[3]);
    return true;
}

QByteArray ServerHealthSerializer::toByteArray(const KestroServerHealth &health)
{
    ArgList args;
    // The append order is the wire contract that the three typed loops in fromByteArray rely on,
    // position by position.
    args.appendInt64(health.serverUptimeInMillis());
    args.appendInt64(health.samplingTimestampInMillis());
    args.appendInt64(health.totalDiskSpaceInBytes());
    args.appendInt64(health.diskSpaceUsedByDatabaseInBytes());
    args.appendInt64(health.diskSpaceUsedByAttachmentsInBytes());
    args.appendInt64(health.totalRamInBytes());
    args.appendInt64(health.freeRamInBytes());
    args.appendInt64(health.ramUsedByCurrentProcessInBytes());
    args.appendDouble(health.totalCpuUsageInPercents());
    args.appendDouble(health.cpuUsageByCurrentProcessInPercents());
    args.appendDouble(health.cpuUsageByMainThreadInPercents());
    args.appendInt32(health.tcpDataInputInBytesPerSecond());
    args.appendInt32(health.tcpDataOutputInBytesPerSecond());
    args.appendInt32(health.udpDataInputInBytesPerSecond());
    args.appendInt32(health.udpDataOutputInBytesPerSecond());
    return args.toByteArray();
}

} // namespace client_server_protocol
