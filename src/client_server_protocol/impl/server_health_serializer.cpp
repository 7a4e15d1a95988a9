/*
 * Serialises the server health record as a flat ArgList of fifteen elements declared once in a
 * RecordFields table. The elements are eight Int64 sizes and times, three Double percentages and
 * four Int32 rates, in the order of the record's constructor. Reading goes through an ArgList and
 * fromArgs, which reads by index and logs nothing itself, so this file adds its own logs. Writing
 * uses toArgs, which does not look at the null state.
 */
#include "client_server_protocol/impl/server_health_serializer.h"

#include "client_server_protocol/impl/record_fields.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <QtCore/QDebug>

namespace client_server_protocol_impl::record_fields {

using Health = KestroServerHealth;
using ServerHealthFields = RecordFields<Health, ReadErrors::Logged,
                                        Field<&Health::serverUptimeInMillis, Int64>,
                                        Field<&Health::samplingTimestampInMillis, Int64>,
                                        Field<&Health::totalDiskSpaceInBytes, Int64>,
                                        Field<&Health::diskSpaceUsedByDatabaseInBytes, Int64>,
                                        Field<&Health::diskSpaceUsedByAttachmentsInBytes, Int64>,
                                        Field<&Health::totalRamInBytes, Int64>,
                                        Field<&Health::freeRamInBytes, Int64>,
                                        Field<&Health::ramUsedByCurrentProcessInBytes, Int64>,
                                        Field<&Health::totalCpuUsageInPercents, Double>,
                                        Field<&Health::cpuUsageByCurrentProcessInPercents, Double>,
                                        Field<&Health::cpuUsageByMainThreadInPercents, Double>,
                                        Field<&Health::tcpDataInputInBytesPerSecond, Int32>,
                                        Field<&Health::tcpDataOutputInBytesPerSecond, Int32>,
                                        Field<&Health::udpDataInputInBytesPerSecond, Int32>,
                                        Field<&Health::udpDataOutputInBytesPerSecond, Int32>>;

} // namespace client_server_protocol_impl::record_fields

namespace client_server_protocol {

using client_server_protocol_impl::record_fields::ServerHealthFields;

bool ServerHealthSerializer::fromByteArray(const QByteArray &bytes, KestroServerHealth *health)
{
    // Unlike RecordFields::fromByteArray, empty bytes are not turned into a null record here; they
    // go to ArgList::fromByteArray like any other input.
    ArgList args;
    if (!ArgList::fromByteArray(bytes, &args)) {
        qCritical() << "Cannot create args";
        return false;
    }
    // Elements are taken by index 0 to 14; a missing or mistyped one fails with *health unchanged,
    // and any element after the fifteenth is not looked at.
    if (!ServerHealthFields::fromArgs(args, health)) {
        qCritical() << "Wrong args:" << args.toString();
        return false;
    }
    return true;
}

QByteArray ServerHealthSerializer::toByteArray(const KestroServerHealth &health)
{
    // The null state is not written: a null record writes zeros.
    return ServerHealthFields::toArgs(health).toByteArray();
}

} // namespace client_server_protocol
