/*
 * Keeps the process-wide InboundLimits in a function-local static that starts with the defaults on
 * first use; setCurrent() overwrites it for connections made afterwards.
 */
#include "tcp_connection/impl/inbound_limits.h"

namespace tcp_connection_impl {

namespace inbound_limits_current {

InboundLimits &limits()
{
    static InboundLimits current;
    return current;
}

} // namespace inbound_limits_current

const InboundLimits &InboundLimits::current()
{
    return inbound_limits_current::limits();
}

void InboundLimits::setCurrent(const InboundLimits &limits)
{
    inbound_limits_current::limits() = limits;
}

} // namespace tcp_connection_impl
