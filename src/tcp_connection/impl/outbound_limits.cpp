/*
 * Derives the process-wide bound on unsent bytes from physical memory and keeps the current
 * OutboundLimits in a function-local static. setCurrent() also pushes the new total bound into the
 * shared OutboundBudget, which otherwise keeps the value it read on first use.
 */
#include "tcp_connection/impl/outbound_limits.h"

#include "tcp_connection/impl/outbound_budget.h"

#include <unistd.h>

#include <algorithm>

namespace tcp_connection_impl {

namespace outbound_limits {

qint64 totalUnsentBytesFor(qint64 physicalMemoryBytes)
{
    // Unknown or zero memory gives the largest bound, not the smallest.
    if (physicalMemoryBytes <= 0) {
        return kMaxTotalUnsentBytes;
    }
    return std::clamp(physicalMemoryBytes / kTotalUnsentBytesMemoryShare, kMinTotalUnsentBytes, kMaxTotalUnsentBytes);
}

qint64 machineTotalUnsentBytes()
{
    // sysconf is queried once per process, and the lambda's result is cached in the static.
    static const qint64 bytes = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        return totalUnsentBytesFor(pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0);
    }();
    return bytes;
}

} // namespace outbound_limits

namespace outbound_limits_current {

OutboundLimits &limits()
{
    static OutboundLimits current;
    return current;
}

} // namespace outbound_limits_current

const OutboundLimits &OutboundLimits::current()
{
    return outbound_limits_current::limits();
}

void OutboundLimits::setCurrent(const OutboundLimits &limits)
{
    outbound_limits_current::limits() = limits;
    OutboundBudget::shared().setBound(limits.maxTotalUnsentBytes);
}

} // namespace tcp_connection_impl
