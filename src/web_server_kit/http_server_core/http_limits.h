#pragma once

#include <QtCore/QtGlobal>

// The bounds and deadlines the kit holds every connection to. The defaults
// serve a real server; tests shorten the times (HttpServer::setLimits).
struct HttpLimits
{
    // A keep-alive connection with no request under way is closed after this
    // long, so idle clients cannot hold descriptors for ever.
    int idleTimeoutMs = 60000;
    // A request head must be complete this long after its first byte;
    // trickling bytes does not extend it.
    int requestHeadTimeoutMs = 30000;
    // A body gets this long from the end of its head, plus its size at the
    // minimum rate below: a slow but honest upload finishes, a trickle does not.
    int bodyBaseTimeoutMs = 60000;
    qint64 bodyMinBytesPerSecond = 64 * 1024;
    // The largest body read when the application sets no smaller limit for
    // its request; a defined-size body is held in memory whole.
    qint64 maxBodySize = 200 * 1024 * 1024;
    // A request the application answers from its head alone has its body
    // read and dropped when the body is this small (the connection then stays
    // usable); a larger or unannounced body is not read and the connection closes.
    qint64 maxDroppedBodySize = 64 * 1024;
    // A request line, a header line and a whole header block (a form part's
    // too) may each be this long with their line ends, so a head's memory stays
    // bounded; it can only be lowered (the readers' line buffer is this size).
    qint64 maxLineSize = 32768;
    // Requests of one connection handed to the application and not yet
    // answered; while this many wait, the next ones stay unread in the kernel.
    int maxPendingRequests = 16;
    // A response none of whose bytes leave for this long is abandoned and its
    // connection closed, so a client that stops reading cannot hold it.
    int sendTimeoutMs = 60000;
    // After an answer that left a body unread the server stops sending and
    // drops what the client still sends for at most this long before it
    // closes, so the answer is not lost to a reset.
    int lingeringCloseMs = 5000;
    // A client that sends more than this after such an answer is not reading
    // it: the rest stays unread (TCP holds the client back) until the lingering
    // time ends, instead of being dropped at full speed.
    qint64 lingeringDropBytes = 256 * 1024;
    // Connections lingering so at once, from one client address and in all: a
    // lingering TLS connection holds its session's buffers, and a client that
    // opens refused requests one after another would otherwise hold a
    // thousand. Past either bound a refused connection closes as soon as its
    // answer is handed to the system, and risks losing it to a reset.
    int maxLingeringClosesPerClient = 8;
    int maxLingeringCloses = 128;
};

// The most a connection's socket buffers of what the client sent; beyond it TCP
// holds the client back.
inline constexpr qint64 kHttpReadBufferSize = 1024 * 1024;

// The read buffer of a connection whose body is not read (it only closes):
// what the client still sends waits in the kernel, not in memory.
inline constexpr qint64 kHttpUnreadBodyReadBufferSize = 64 * 1024;
