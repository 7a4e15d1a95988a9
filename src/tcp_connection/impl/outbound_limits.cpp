#include "tcp_connection/impl/outbound_limits.h"

namespace tcp_connection_impl {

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
}

} // namespace tcp_connection_impl
