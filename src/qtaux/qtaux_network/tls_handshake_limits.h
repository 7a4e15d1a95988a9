#pragma once

// How a TLS listener paces the server side of its handshakes.
//
// An accepted socket first waits, watched for readability only, until its
// client's first bytes arrive: a client that says nothing holds no handshake
// place, and is closed firstBytesTimeoutMs after it was accepted. Each
// handshake thread works on at most maxHandshakesPerThread handshakes at
// once; further sockets whose first bytes arrived wait in that thread's
// queue, in arrival order, so a burst of clients is served a few at a time
// instead of all finishing (or timing out) together. A waiting socket is
// closed when its peer closes, or after maxQueueWaitMs: by then its client has
// most likely given up, and a flood of connections cannot queue forever. The
// handshake's own limit, handshakeTimeoutMs, runs from the moment its
// handshake starts, so a client that stalls mid-handshake frees its place
// after that time.
struct TlsHandshakeLimits
{
    int handshakeTimeoutMs = 10000;
    // The same 10 s a silent socket gets once it is handed out.
    int firstBytesTimeoutMs = 10000;
    int maxHandshakesPerThread = 32;
    int maxQueueWaitMs = 60000;
    // Handshake threads; 0 means one per processor.
    int threadCount = 0;
};
