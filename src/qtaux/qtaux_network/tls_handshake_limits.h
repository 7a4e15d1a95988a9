#pragma once

// How a TLS listener paces the server side of its handshakes.
//
// An accepted socket first waits, watched for readability only, until its
// client's first bytes arrive: a client that says nothing holds no session and
// no buffer, and is closed firstBytesTimeoutMs after it was accepted. Once it
// spoke, its handshake runs as its bytes arrive, never blocking a thread, and
// is closed when it is not done handshakeTimeoutMs after it started.
//
// Unfinished handshakes are bounded per source (an IPv4 address, or the /64
// prefix of an IPv6 one, which one host usually holds whole) and in total. A
// socket that spoke while its source is at its bound, or all handshakes are
// taken, waits unread (its bytes stay in the system) until a handshake of its
// own source ends, or any ends and the sources waiting take turns: one host's
// stalled handshakes make only that host's newer sockets wait. A waiting
// socket is closed when its peer leaves (looked at every second) or when it
// waited maxQueueWaitMs.
struct TlsHandshakeLimits
{
    int handshakeTimeoutMs = 10000;
    // The same 10 s a silent socket gets once it is handed out.
    int firstBytesTimeoutMs = 10000;
    // Enough to keep every handshake thread busy with one office's reconnect
    // burst behind a NAT, few enough that one host leaves the rest to others.
    int maxHandshakesPerSource = 64;
    // Each unfinished handshake holds a session and a record buffer (some tens
    // of KiB); 0 means as many as the descriptors the connection limits keep
    // in reserve (a sixteenth of the open-file limit, 128 to 4,096), so the
    // bound grows with the clients the process is set up for.
    int maxHandshakes = 0;
    // A burst of thousands of clients on a 2-core machine takes tens of
    // seconds of private key work; a client waiting longer has given up.
    int maxQueueWaitMs = 60000;
    // Handshake threads; 0 means one per processor.
    int threadCount = 0;
};
