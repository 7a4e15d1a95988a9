#pragma once

#include <QtCore/QtGlobal>

namespace tcp_connection_impl {

// What one client may make a connection hold on the way in. A connection
// that is not bound to a user session gets the tight figures: only the
// handshake, ping, login and registration requests are expected then, all of
// them small.
namespace inbound_limits {

// The largest frame payload the framing accepts (frame header: 16 bytes more).
constexpr int kMaxFrameDataLength = 8 * 1024 * 1024;
// Before login: a login or a handshake is a few KiB at most.
constexpr int kPreLoginMaxFrameDataLength = 64 * 1024;

// Decoded messages waiting for the main thread: reading stops above either
// bound and goes on once the main thread has handled enough of them.
constexpr int kMaxQueuedMessages = 32;
constexpr qint64 kMaxQueuedBytes = 8 * 1024 * 1024;
// Before login a client has nothing to pipeline but its handshake and login.
constexpr int kPreLoginMaxQueuedMessages = 4;
constexpr qint64 kPreLoginMaxQueuedBytes = 64 * 1024;

// Messages the main thread handles for one connection before the next
// connection's turn: a busy client delays the others by no more than this.
constexpr int kMessagesPerTurn = 4;
// A request at least this large (a text of megabytes) holds the main thread
// for tens of milliseconds. Of all connections, one such request is handled
// per round of the main thread's queue: the turns queued meanwhile, other
// clients' pings among them, come before the next one.
constexpr qint64 kLargeRequestBytes = 1024 * 1024;

// Plain bytes the socket keeps for the worker (the TLS socket decrypts no
// further); beyond it the kernel and TCP hold the peer back.
constexpr qint64 kSocketReadBufferSize = 64 * 1024;

// A frame must be complete this long after its first byte, however slowly
// its bytes come: a trickle cannot hold a frame's memory for long.
// After login an 8 MiB frame still passes a link of 1 Mbit/s.
constexpr int kFrameDeadlineMs = 90 * 1000;
constexpr int kPreLoginFrameDeadlineMs = 15 * 1000;

} // namespace inbound_limits

// The figures a new connection uses; tests shorten them.
struct InboundLimits
{
    int maxFrameDataLength = inbound_limits::kMaxFrameDataLength;
    int preLoginMaxFrameDataLength = inbound_limits::kPreLoginMaxFrameDataLength;
    int maxQueuedMessages = inbound_limits::kMaxQueuedMessages;
    qint64 maxQueuedBytes = inbound_limits::kMaxQueuedBytes;
    int preLoginMaxQueuedMessages = inbound_limits::kPreLoginMaxQueuedMessages;
    qint64 preLoginMaxQueuedBytes = inbound_limits::kPreLoginMaxQueuedBytes;
    int messagesPerTurn = inbound_limits::kMessagesPerTurn;
    qint64 largeRequestBytes = inbound_limits::kLargeRequestBytes;
    qint64 socketReadBufferSize = inbound_limits::kSocketReadBufferSize;
    int frameDeadlineMs = inbound_limits::kFrameDeadlineMs;
    int preLoginFrameDeadlineMs = inbound_limits::kPreLoginFrameDeadlineMs;

    // Main thread only: read when a connection is made.
    static const InboundLimits &current();
    static void setCurrent(const InboundLimits &limits);
};

} // namespace tcp_connection_impl
