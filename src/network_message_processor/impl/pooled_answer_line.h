#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>

#include <functional>

namespace network_message_processor_impl {

// The window answers of one connection take turns: one at a time is read,
// fitted on the thread pool and answered, in the order they were asked. A
// client that asks for many large windows at once has them built in turn,
// instead of filling the pool and its budget alone; its other requests are
// answered meanwhile. A handler holds its turn until it has answered, so one
// whose window changed while it was fitted and that fits it again keeps its
// place, and the ones behind it keep theirs.
//
// Main thread.
class PooledAnswerLine
{
public:
    PooledAnswerLine() = delete;

    // Whether the handler may take its turn now: nobody holds one and nobody
    // waits, or the turn was handed to it.
    static bool mayGo(const QByteArray &connectionId, const QObject *handler);
    // Queues the handler: start runs (queued) once its turn comes; it must
    // then take the turn.
    static void wait(const QByteArray &connectionId, QObject *handler, std::function<void()> start);
    // The handler holds the connection's turn until it leaves.
    static void take(const QByteArray &connectionId, QObject *handler);
    // The handler has answered, or goes: it gives up its turn or its place in
    // the line, and the next one waiting gets the turn.
    static void leave(const QByteArray &connectionId, const QObject *handler);
    // Whether some handler holds the connection's turn.
    static bool isBusy(const QByteArray &connectionId);
    // Connections with a turn held or handlers waiting.
    static qsizetype connectionCount();
};

} // namespace network_message_processor_impl
