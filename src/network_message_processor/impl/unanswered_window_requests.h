#pragma once

#include <QtCore/QObject>

namespace network_message_processor_impl {

// The window handlers started and not yet destroyed: those waiting for their
// turn or for the pool have no owner but themselves, and would outlive a
// server that stops meanwhile. The server's stop deletes them, with the
// answers posted to them.
//
// Main thread.
class UnansweredWindowRequests
{
public:
    UnansweredWindowRequests() = delete;

    static void add(QObject *handler);
    static void remove(QObject *handler);
    // Deletes every handler added and not removed.
    static void deleteAll();
    static qsizetype count();
};

} // namespace network_message_processor_impl
