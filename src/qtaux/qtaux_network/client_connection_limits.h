#pragma once

#include <QtCore/QtGlobal>

// How many client connections a listener keeps open at once, so that the
// descriptors the process needs for itself (event loops of threads started
// later, the database and its journal, log and attachment files, outgoing
// mail, directory, push and control connections) are never taken by clients.
//
// A newly accepted descriptor is refused (closed at once) when the client
// connections open already reach maxConnections, or when its own number shows
// that fewer than reservedDescriptors numbers are left below the open-file
// limit: the system hands out the lowest free number, so this also counts
// what the process opened for itself.
struct ClientConnectionLimits
{
    // Never fewer than this kept for the process: a few dozen threads with
    // two descriptors each, the database files and a few outgoing connections.
    static constexpr int kMinReservedDescriptors = 128;
    // With a large limit, a sixteenth of it, up to this; beyond it clients
    // get the rest.
    static constexpr int kMaxReservedDescriptors = 4096;
    // While accepting fails for want of descriptors it is tried again this
    // often; the clients connected meanwhile are served as usual.
    static constexpr int kAcceptRetryIntervalMs = 1000;
    // Connections taken off the listening socket per turn of the event loop:
    // a flood of new clients leaves turns to the connected ones.
    static constexpr int kMaxAcceptsPerTurn = 256;

    qint64 openFileLimit = 0;
    int reservedDescriptors = 0;
    qint64 maxConnections = 0;
    int acceptRetryIntervalMs = kAcceptRetryIntervalMs;

    // The limits for a process that may open openFileLimit descriptors.
    static ClientConnectionLimits forOpenFileLimit(qint64 openFileLimit);
    // The limits for this process's current soft RLIMIT_NOFILE.
    static ClientConnectionLimits forThisProcess();

    // Whether a descriptor accepted while openConnections other client
    // connections are open may be kept.
    bool admits(qint64 openConnections, qintptr descriptor) const
    {
        return openConnections < maxConnections && descriptor < openFileLimit - reservedDescriptors;
    }
};
