#pragma once

#include <QtCore/QtGlobal>

namespace http_request_processor_impl {

// What one event-stream client may hold of the server, and for how long.

// Unsent bytes past which the next change closes a stream (1008): readers stay near 0, 20 stalled cost 40 MiB.
constexpr qint64 kMaxUnsentEventBytes = 2 * 1024 * 1024;
// A stream with bytes waiting for its client that takes none of them in this time is closed (1008), however few they
// are: a client whose receive window stays shut would otherwise hold them, and the system's buffer, until more come.
constexpr int kWebSocketSendStallTimeoutMs = 60000;
// A handed-over socket must complete its upgrade request in this time, however slowly its bytes come.
constexpr int kWebSocketHandshakeTimeoutMs = 10000;
// Read of a socket before its upgrade request is complete; TCP holds back the rest of a longer head.
constexpr qint64 kMaxWebSocketHandshakeBytes = 32 * 1024;
// A close the peer does not complete in this time aborts the socket, freeing what waited for it.
constexpr int kWebSocketCloseTimeoutMs = 5000;
// The largest frame or message a client may send: the stream reads nothing of it.
constexpr quint64 kMaxIncomingWebSocketMessageSize = 64 * 1024;
// Read ahead of an accepted client: one largest frame, so pongs grow little between two checks.
constexpr qint64 kWebSocketReadBufferBytes = qint64(kMaxIncomingWebSocketMessageSize) + 1024;
// Data frames the stream reads and drops, and pings and pongs: a client may send two of the largest messages at once
// and a few small ones a second (a keep-alive text or ping of its own); one that sends more is closed (1008) instead of
// being read, and its pings answered, at full speed.
constexpr qint64 kIncomingWebSocketDataBurstBytes = 2 * qint64(kMaxIncomingWebSocketMessageSize);
constexpr qint64 kIncomingWebSocketDataBytesPerSecond = 4 * 1024;
// What a data frame costs of the allowance beyond its payload, so that a flood of empty frames ends too.
constexpr qint64 kIncomingWebSocketDataFrameCost = 64;
// What a client still sends after its stream has ended is dropped up to this much; beyond it TCP holds it back until
// the socket goes.
constexpr qint64 kMaxDroppedBytesAfterWebSocketEnd = 256 * 1024;

// Open event streams, those whose upgrade is under way included: a browser opens one a tab, and one session is one
// browser; more upgrade requests are answered 429.
constexpr int kMaxWebSocketStreamsPerSession = 16;
constexpr int kMaxWebSocketStreamsPerUser = 32;

// A refused upgrade request's socket drops what its client still sends for at most this long, then goes.
constexpr int kRefusedUpgradeLingerMs = 5000;
// What a refused client may still send to be dropped; beyond it TCP holds it back until the socket goes.
constexpr qint64 kMaxRefusedUpgradeDropBytes = 256 * 1024;

// The bounds one WebSocketServer applies; tests may shorten them.
struct WebSocketLimits
{
    qint64 maxUnsentEventBytes = kMaxUnsentEventBytes;
    int handshakeTimeoutMs = kWebSocketHandshakeTimeoutMs;
    qint64 maxHandshakeBytes = kMaxWebSocketHandshakeBytes;
    int closeTimeoutMs = kWebSocketCloseTimeoutMs;
    int sendStallTimeoutMs = kWebSocketSendStallTimeoutMs;
    qint64 incomingDataBurstBytes = kIncomingWebSocketDataBurstBytes;
    qint64 incomingDataBytesPerSecond = kIncomingWebSocketDataBytesPerSecond;
    int maxStreamsPerSession = kMaxWebSocketStreamsPerSession;
    int maxStreamsPerUser = kMaxWebSocketStreamsPerUser;
};

} // namespace http_request_processor_impl
