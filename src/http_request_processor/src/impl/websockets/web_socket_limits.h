#pragma once

#include <QtCore/QtGlobal>

namespace http_request_processor_impl {

// What one event-stream client may hold of the server, and for how long.

// A stream closes (1008) when more than this waits to be written to it as
// the next change comes: a client that reads keeps it near zero, a burst of
// thousands of events passes, and twenty stalled streams cost 40 MiB.
constexpr qint64 kMaxUnsentEventBytes = 2 * 1024 * 1024;
// The upgrade request must be complete within this time of the socket's
// handover, however slowly its bytes come.
constexpr int kWebSocketHandshakeTimeoutMs = 10000;
// What is read of a socket whose upgrade request is not complete; a longer
// head is held back by TCP until the deadline closes the socket.
constexpr qint64 kMaxWebSocketHandshakeBytes = 32 * 1024;
// A close the peer does not complete within this time ends with an abort.
constexpr int kWebSocketCloseTimeoutMs = 5000;
// The stream reads nothing of its clients: their frames stay small.
constexpr quint64 kMaxIncomingWebSocketMessageSize = 64 * 1024;
// What is read ahead of an accepted client: one largest frame with its
// header, so what the library answers by itself (pongs) grows by little
// more than that between two checks of the unsent bytes.
constexpr qint64 kWebSocketReadBufferBytes = qint64(kMaxIncomingWebSocketMessageSize) + 1024;

// The bounds one WebSocketServer applies; tests may shorten them.
struct WebSocketLimits
{
    qint64 maxUnsentEventBytes = kMaxUnsentEventBytes;
    int handshakeTimeoutMs = kWebSocketHandshakeTimeoutMs;
    qint64 maxHandshakeBytes = kMaxWebSocketHandshakeBytes;
    int closeTimeoutMs = kWebSocketCloseTimeoutMs;
};

} // namespace http_request_processor_impl
