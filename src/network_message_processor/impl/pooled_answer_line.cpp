/*
 * Keeps, for each connection id, a process-wide Line: one holder and a queue of waiters, each with
 * its start callback. Both wait and leave end in passOn, which gives a free turn to the front
 * waiter by queuing its start. passOn erases a line once it has neither a holder nor waiters. The
 * handler passOn names must still pass mayGo and call take when its start runs.
 */
#include "network_message_processor/impl/pooled_answer_line.h"

#include <QtCore/QHash>

#include <algorithm>
#include <deque>
#include <utility>

namespace network_message_processor_impl {

namespace pooled_answer_line {

struct Waiting
{
    QObject *handler = nullptr;
    std::function<void()> start;
};

struct Line
{
    // Holds the turn, or was handed it and has not started yet.
    const QObject *holder = nullptr;
    std::deque<Waiting> waiting;
};

QHash<QByteArray, Line> &lines()
{
    // This is a function-local static, created on first use.
    static QHash<QByteArray, Line> lines;
    return lines;
}

// Hands the turn to the first handler waiting, or forgets the line.
void passOn(const QByteArray &connectionId)
{
    const auto it = lines().find(connectionId);
    // passOn never takes a held turn away; only leave clears it.
    if (it == lines().end() || it->holder)
        return;
    if (it->waiting.empty()) {
        lines().erase(it);
        return;
    }
    Waiting next = std::move(it->waiting.front());
    it->waiting.pop_front();
    it->holder = next.handler;
    // A handler that goes before its start runs leaves the line, which hands
    // the turn on again.
    QMetaObject::invokeMethod(next.handler, std::move(next.start), Qt::QueuedConnection);
}

} // namespace pooled_answer_line

using namespace pooled_answer_line;

bool PooledAnswerLine::mayGo(const QByteArray &connectionId, const QObject *handler)
{
    const auto it = lines().constFind(connectionId);
    // Example: A holds the turn and B waits. A leaves, and passOn names B the holder. When B's
    // start runs, mayGo is true for B and false for any newcomer.
    return it == lines().cend() || it->holder == handler || (!it->holder && it->waiting.empty());
}

void PooledAnswerLine::wait(const QByteArray &connectionId, QObject *handler, std::function<void()> start)
{
    lines()[connectionId].waiting.push_back({handler, std::move(start)});
    // If the line had no holder, the turn is handed on at once.
    passOn(connectionId);
}

void PooledAnswerLine::take(const QByteArray &connectionId, QObject *handler)
{
    // operator[] creates the line when the connection had none.
    lines()[connectionId].holder = handler;
}

void PooledAnswerLine::leave(const QByteArray &connectionId, const QObject *handler)
{
    const auto it = lines().find(connectionId);
    if (it == lines().end())
        return;
    // A handler that was only waiting does not clear another handler's turn.
    if (it->holder == handler)
        it->holder = nullptr;
    it->waiting.erase(std::remove_if(it->waiting.begin(), it->waiting.end(),
                                     [handler](const Waiting &waiting) { return waiting.handler == handler; }),
                      it->waiting.end());
    passOn(connectionId);
}

bool PooledAnswerLine::isBusy(const QByteArray &connectionId)
{
    const auto it = lines().constFind(connectionId);
    return it != lines().cend() && it->holder;
}

qsizetype PooledAnswerLine::connectionCount()
{
    return lines().size();
}

} // namespace network_message_processor_impl
