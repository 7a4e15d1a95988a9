/*
 * Ties a RequestHandler to the shared registries a pooled answer passes through. takeTurn
 * registers it as unanswered and claims its connection's line. waitForBudget and startOnPool mark
 * it as on the pool, so leaveLineUnlessOnPool keeps the turn while the share or the task is
 * pending. watchChanges and stopWatchingChanges bracket the work done off the main thread with a
 * flag that engine events set. The destructor withdraws the handler from each registry.
 */
#include "network_message_processor/impl/pooled_answer_course.h"

#include "engine/engine.h"
#include "engine/events/engine_event.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/pooled_answer_line.h"
#include "network_message_processor/impl/unanswered_window_requests.h"
#include "network_message_processor/request_handler.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>

#include <utility>

namespace network_message_processor_impl {

PooledAnswerCourse::PooledAnswerCourse(RequestHandler *handler, MayChange mayChange)
    : m_handler(handler)
    , m_mayChange(std::move(mayChange))
{
}

PooledAnswerCourse::~PooledAnswerCourse()
{
    UnansweredWindowRequests::remove(m_handler);
    // The budget is asked to forget only a handler that is waiting for a share or running on the
    // pool.
    if (m_isOnPool)
        PooledAnswerBudget::forget(m_handler);
    if (!m_handler->connectionId().isEmpty())
        PooledAnswerLine::leave(m_handler->connectionId(), m_handler);
}

bool PooledAnswerCourse::takeTurn(std::function<void()> start)
{
    UnansweredWindowRequests::add(m_handler);
    const QByteArray &connectionId = m_handler->connectionId();
    // A handler with no connection id skips the line and goes at once.
    if (!connectionId.isEmpty()) {
        if (!PooledAnswerLine::mayGo(connectionId, m_handler)) {
            PooledAnswerLine::wait(connectionId, m_handler, std::move(start));
            return false;
        }
        PooledAnswerLine::take(connectionId, m_handler);
    }
    return true;
}

void PooledAnswerCourse::leaveLineUnlessOnPool()
{
    if (!m_isOnPool && !m_handler->connectionId().isEmpty())
        PooledAnswerLine::leave(m_handler->connectionId(), m_handler);
}

std::shared_ptr<PooledAnswerBudget::Share> PooledAnswerCourse::shareOf(qint64 bytes)
{
    // A granted share serves one call only. The member is emptied, so a later read takes a share
    // anew.
    std::shared_ptr<PooledAnswerBudget::Share> granted = std::move(m_grantedShare);
    m_grantedShare.reset();
    if (granted)
        return bytes <= granted->bytes() ? granted : PooledAnswerBudget::takeAnyway(bytes);
    // This may be null when the budget lacks room or others are waiting; the caller then waits for
    // a share.
    return PooledAnswerBudget::takeInTurn(bytes);
}

void PooledAnswerCourse::waitForBudget(qint64 bytes, std::function<void()> granted)
{
    m_isOnPool = true;
    PooledAnswerBudget::wait(m_handler, bytes,
                             [this, granted = std::move(granted)](std::shared_ptr<PooledAnswerBudget::Share> share) {
                                 m_isOnPool = false;
                                 m_grantedShare = std::move(share);
                                 granted();
                             });
}

void PooledAnswerCourse::releaseGrantedShare()
{
    m_grantedShare.reset();
}

void PooledAnswerCourse::startOnPool(FrameFittingTask *task, Done done, QThreadPool *pool)
{
    m_isOnPool = true;
    // With the handler as the connection's context, done never runs once the handler is destroyed.
    QObject::connect(task, &FrameFittingTask::done, m_handler,
                     [this, done = std::move(done)](const std::shared_ptr<FittedAnswer> &result) {
                         m_isOnPool = false;
                         done(result);
                     });
    FrameFittingTask::start(task, pool);
}

void PooledAnswerCourse::watchChanges()
{
    m_mayHaveChanged = false;
    Engine *engine = m_handler->server()->engine();
    m_changeWatches[0] = QObject::connect(engine, &Engine::engineEvent, m_handler, [this](const EngineEvent &event) {
        if (m_mayChange(event))
            m_mayHaveChanged = true;
    });
    // Lost writes count as a change without asking mayChange.
    m_changeWatches[1] = QObject::connect(engine, &Engine::writesLost, m_handler, [this] { m_mayHaveChanged = true; });
}

bool PooledAnswerCourse::stopWatchingChanges()
{
    for (QMetaObject::Connection &watch : m_changeWatches)
        QObject::disconnect(watch);
    return m_mayHaveChanged;
}

} // namespace network_message_processor_impl
