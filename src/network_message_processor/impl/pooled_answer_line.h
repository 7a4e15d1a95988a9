#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>

#include <functional>

namespace network_message_processor_impl {

// The window answers one connection has on the thread pool: one at a time. A
// client that asks for many large windows at once has them read and built in
// turn, instead of filling the pool and its budget alone; its other requests
// are answered meanwhile.
//
// Main thread.
class PooledAnswerLine
{
public:
    PooledAnswerLine() = delete;

    // Whether the connection has an answer on the pool.
    static bool isBusy(const QByteArray &connectionId);
    // Runs start (queued, while context lives) once the connection has no
    // answer on the pool; a start that does not enter the line lets the next
    // one go with passOn.
    static void wait(const QByteArray &connectionId, QObject *context, std::function<void()> start);
    // The connection's answer goes to the pool.
    static void enter(const QByteArray &connectionId);
    // It is back (or its handler is gone): the next waiting start goes.
    static void leave(const QByteArray &connectionId);
    // Lets the next waiting start go when the connection has no answer on the
    // pool.
    static void passOn(const QByteArray &connectionId);
    // Connections with an answer on the pool or waiting starts.
    static qsizetype connectionCount();
};

} // namespace network_message_processor_impl
