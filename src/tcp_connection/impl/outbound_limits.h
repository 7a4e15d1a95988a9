#pragma once

#include <QtCore/QtGlobal>

namespace tcp_connection_impl {

// What one client may make a connection hold on the way out: the messages
// given to the connection and not yet taken by its worker (at their estimated
// size) plus the framed bytes the worker and the socket still keep for the
// peer (exact).
namespace outbound_limits {

// Past it the connection is closed: a client that reads nothing costs no more.
// What the connection shares with others (one event to a whole room) counts
// at its part among those still holding it (outbound_queue.h): the server
// being slow to write a busy room's events is no fault of a client that
// reads all it is given, while a client left alone with what the others
// have taken pays for all of it.
constexpr qint64 kMaxUnsentBytes = 40 * 1024 * 1024;
// A client is behind once its socket has kept refusing bytes for this long,
// never taking all it was given: a client that reads everything at once
// empties it many times a second. Only a client behind pays for the budget
// of all connections, unless no other way is left (outbound_budget.h).
constexpr qint64 kBehindMs = 3000;
// From here on the connection's further requests are left unread (so are the
// bytes behind them): a client that asks faster than it reads waits for its
// answers instead of piling them up. Enough to keep a fast link busy.
constexpr qint64 kHoldRequestsBytes = 4 * 1024 * 1024;
// Held requests are read again once the unsent bytes are down to this: the
// client is reading, and one answer more does not hold it again at once.
constexpr qint64 kResumeRequestsBytes = 1024 * 1024;
// The size assumed for a message of a type no worker has framed yet: most
// messages are events and answers of a few hundred bytes.
constexpr qint64 kUnmeasuredMessageBytes = 1024;

// What all connections together may hold for their clients: a share of the
// machine's memory between a floor and a ceiling. What they hold costs the
// process about half as much again (buffers grow ahead of their bytes, and
// the allocator keeps some of what is given back). Past it the connections
// behind their clients that hold the most events pay (outbound_budget.h), not
// the clients that keep up; past twice the bound, when those are not enough,
// the others holding the most events pay too.
constexpr qint64 kTotalUnsentBytesMemoryShare = 256;
constexpr qint64 kMinTotalUnsentBytes = 16 * 1024 * 1024;
constexpr qint64 kMaxTotalUnsentBytes = 32 * 1024 * 1024;
// A connection holding less than this is never made to pay: a client that
// keeps up holds about one socket write.
constexpr qint64 kMinPayingBytes = 256 * 1024;

// The bound for a machine with this much physical memory (0: unknown, the
// ceiling).
qint64 totalUnsentBytesFor(qint64 physicalMemoryBytes);
// The bound for this machine.
qint64 machineTotalUnsentBytes();

} // namespace outbound_limits

// The figures a new connection uses; tests shrink them.
struct OutboundLimits
{
    qint64 maxUnsentBytes = outbound_limits::kMaxUnsentBytes;
    qint64 holdRequestsBytes = outbound_limits::kHoldRequestsBytes;
    qint64 resumeRequestsBytes = outbound_limits::kResumeRequestsBytes;
    // For all connections together; setCurrent() hands it to the shared budget.
    qint64 maxTotalUnsentBytes = outbound_limits::machineTotalUnsentBytes();
    qint64 minPayingBytes = outbound_limits::kMinPayingBytes;
    qint64 behindMs = outbound_limits::kBehindMs;

    // Main thread only: read when a connection is made, and the figures for
    // all connections when some must pay.
    static const OutboundLimits &current();
    static void setCurrent(const OutboundLimits &limits);
};

} // namespace tcp_connection_impl
