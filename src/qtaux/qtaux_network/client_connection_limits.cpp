/*
 * Derives the connection limits from a descriptor limit. The reserve is a sixteenth of the limit,
 * clamped to the constant range, and clients get what remains. forThisProcess reads the soft
 * RLIMIT_NOFILE and falls back to INT_MAX when it cannot be used.
 */
#include "qtaux/qtaux_network/client_connection_limits.h"

#include <limits>
#include <sys/resource.h>

ClientConnectionLimits ClientConnectionLimits::forOpenFileLimit(qint64 openFileLimit)
{
    ClientConnectionLimits limits;
    limits.openFileLimit = qMax<qint64>(0, openFileLimit);
    // For example, a limit of 1024 gives 64, raised to 128, so 896 connections are allowed. A
    // limit of 100 gives a reserve of 128 and 0 connections.
    limits.reservedDescriptors = int(qBound(qint64(kMinReservedDescriptors), limits.openFileLimit / 16,
                                                    qint64(kMaxReservedDescriptors)));
    limits.maxConnections = qMax<qint64>(0, limits.openFileLimit - limits.reservedDescriptors);
    return limits;
}

ClientConnectionLimits ClientConnectionLimits::forThisProcess()
{
    rlimit limit{};
    // A failed call, an unlimited value or one above INT_MAX all take the INT_MAX branch.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY
        || limit.rlim_cur > rlim_t(std::numeric_limits<int>::max())) {
        // No descriptor number reaches this.
        return forOpenFileLimit(std::numeric_limits<int>::max());
    }
    return forOpenFileLimit(qint64(limit.rlim_cur));
}
