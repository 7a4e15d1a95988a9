#pragma once

// How a TLS listener paces the server side of its handshakes.
//
// Each handshake thread works on at most maxHandshakesPerThread handshakes at
// once; further accepted sockets wait in that thread's queue, in arrival
// order, without a handshake started, so a burst of clients is served a few at
// a time instead of all finishing (or timing out) together. A waiting socket
// is closed when its peer closes, or after maxQueueWaitMs: by then its client
// has most likely given up, and a flood of connections cannot queue forever.
// The handshake's own limit, handshakeTimeoutMs, runs from the moment its
// handshake starts, so a silent client frees its place after that time.
struct TlsHandshakeLimits
{
    int handshakeTimeoutMs = 10000;
    int maxHandshakesPerThread = 32;
    int maxQueueWaitMs = 60000;
    // Handshake threads; 0 means one per processor.
    int threadCount = 0;
};
