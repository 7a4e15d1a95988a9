#pragma once

#include "network_message_processor/impl/frame_fitting_task.h"
#include "network_message_processor/pooled_answer_budget.h"

#include <QtCore/QMetaObject>
#include <QtCore/QtGlobal>

#include <functional>
#include <memory>

class EngineEvent;
class QThreadPool;
class RequestHandler;

namespace network_message_processor_impl {

// The course a handler follows whose large answer is built off the main
// thread: it is one of the unanswered requests a server's stop deletes
// (UnansweredWindowRequests), it takes turns with its connection's other
// large answers (PooledAnswerLine), so that they leave in the order asked, it
// takes or waits for its share of PooledAnswerBudget, and while its answer is
// off the main thread it watches the engine's events, so that an answer never
// carries records older than the events its client received before it.
//
// A member of its handler, which it outlives by nothing: at its end the
// handler leaves the unanswered requests, the budget's queue and its
// connection's line. Main thread.
class PooledAnswerCourse
{
public:
    using MayChange = std::function<bool(const EngineEvent &)>;
    using Done = std::function<void(const std::shared_ptr<FittedAnswer> &)>;

    // mayChange tells whether an event may change what the handler read.
    PooledAnswerCourse(RequestHandler *handler, MayChange mayChange);
    PooledAnswerCourse(const PooledAnswerCourse &) = delete;
    PooledAnswerCourse &operator=(const PooledAnswerCourse &) = delete;
    ~PooledAnswerCourse();

    // Adds the handler to the unanswered requests and takes its connection's
    // turn; false when the turn is another's: start then runs (queued) once
    // it comes, and must call this again.
    bool takeTurn(std::function<void()> start);
    // Lets the connection's next large answer go once this one is answered.
    void leaveLineUnlessOnPool();

    // The budget's share for an answer holding bytes: the one granted after
    // waiting (or a larger one, if what was read again grew), else one taken
    // now, if the budget has room and nobody waits.
    std::shared_ptr<PooledAnswerBudget::Share> shareOf(qint64 bytes);
    // Waits for a share of the budget, keeping the connection's turn; granted
    // runs once it comes, and reads and answers anew: shareOf() gives it the
    // share, and releaseGrantedShare() gives back one it did not take.
    void waitForBudget(qint64 bytes, std::function<void()> granted);
    void releaseGrantedShare();

    // Runs the task on the pool given (the global thread pool by default);
    // done runs on the main thread with its answer, while the handler lives.
    // The handler keeps its connection's turn meanwhile.
    void startOnPool(FrameFittingTask *task, Done done, QThreadPool *pool = nullptr);

    // From the read on, notes whether the engine changed anything the handler
    // read.
    void watchChanges();
    // Whether something changed since watchChanges().
    bool stopWatchingChanges();

private:
    RequestHandler *const m_handler;
    const MayChange m_mayChange;
    // Its answer is on the pool or waits for the budget.
    bool m_isOnPool = false;
    std::shared_ptr<PooledAnswerBudget::Share> m_grantedShare;
    bool m_mayHaveChanged = false;
    QMetaObject::Connection m_changeWatches[2];
};

} // namespace network_message_processor_impl
