#pragma once

#include "tcp_connection/impl/outgoing_message.h"

#include <mutex>
#include <vector>

namespace tcp_connection_impl {

// The messages the main thread has given one connection and its worker has
// not taken yet. The worker takes all of them at once and writes them in one
// pass, so a burst of events costs the worker one wake-up and the socket one
// write, not one of each per message.
//
// Shared by the TcpConnection (main thread) and its worker; it has its own
// lock.
class OutboundQueue
{
public:
    // Appends the message. True when the worker must be woken to take it:
    // nothing was waiting since its last take. False also after close().
    bool push(SharedOutgoingMessage message);
    // Everything waiting, in the order of push(); a later push wakes the
    // worker again.
    std::vector<SharedOutgoingMessage> takeAll();
    // Drops what waits and refuses what comes.
    void close();
    int waitingCount() const;

private:
    mutable std::mutex m_mutex;
    std::vector<SharedOutgoingMessage> m_messages;
    bool m_isWakeUpPending = false;
    bool m_isClosed = false;
};

} // namespace tcp_connection_impl
