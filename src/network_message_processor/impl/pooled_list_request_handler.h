#pragma once

#include "network_message_processor/impl/answer_size_limits.h"
#include "network_message_processor/impl/frame_fitting_task.h"
#include "network_message_processor/impl/pooled_answer_line.h"
#include "network_message_processor/impl/typed_request_handler.h"
#include "network_message_processor/impl/unanswered_window_requests.h"
#include "network_message_processor/pooled_answer_budget.h"

#include "client_server_protocol/core/response.h"
#include "engine/engine.h"
#include "engine/events/engine_event.h"
#include "kestro_server_core/kestro_server.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QtGlobal>

#include <memory>
#include <utility>

namespace network_message_processor_impl {

// What a list answer's handler read on the main thread: the records, held by
// value in fit, which builds the answer cut to one frame from them alone, so
// that it may run on a pool thread.
struct PooledList
{
    // Builds the answer (never null) from what it holds; any thread.
    FrameFittingTask::Fit fit;
    // A lower bound of the byte form of the records read: the answer is
    // built on the pool from PooledAnswerBudget::kMinPooledBytes on.
    qint64 recordBytes = 0;
    // What the process holds for the answer while it is built: the records
    // as read, their byte forms and the answer's.
    qint64 heldBytes = 0;
};

// The shared course of the handlers that answer records by id (rooms, users)
// in one frame. The records are read on the main thread (the engine's
// cache lives there), a few at a time and only as far as one frame can hold
// them. A small answer is measured, cut and written at once, as it always
// was. A large one (megabytes of long names: serialising them to measure the
// cut would hold the main thread) is measured, cut and written on the global
// thread pool, within PooledAnswerBudget, taking turns with the connection's
// other large answers (PooledAnswerLine), so that one connection's answers
// leave in the order asked.
//
// Meanwhile the handler watches the engine's events: when one that may touch
// the records read came (or writes were lost), the answer built is dropped
// and the records are read and fitted anew (at most
// kMaxCompressedFittingRounds times, then in place), so that an answer never
// carries records older than the events its client received before it.
template<typename RequestClass>
class PooledListRequestHandler : public TypedRequestHandler<RequestClass>
{
public:
    using TypedRequestHandler<RequestClass>::TypedRequestHandler;

    ~PooledListRequestHandler() override
    {
        UnansweredWindowRequests::remove(this);
        if (m_isOnPool)
            PooledAnswerBudget::forget(this);
        if (!this->connectionId().isEmpty())
            PooledAnswerLine::leave(this->connectionId(), this);
    }

    void start() override
    {
        UnansweredWindowRequests::add(this);
        const QByteArray &connectionId = this->connectionId();
        if (!connectionId.isEmpty()) {
            if (!PooledAnswerLine::mayGo(connectionId, this)) {
                PooledAnswerLine::wait(connectionId, this, [this] { start(); });
                return;
            }
            PooledAnswerLine::take(connectionId, this);
        }
        PooledList list;
        if (readList(&list))
            answer(std::move(list));
        leaveLineUnlessOnPool();
    }

protected:
    // The records of the request and how to fit them. Main thread, inside an
    // engine operation.
    virtual PooledList list() = 0;
    // Whether the event may change what list() reads. Main thread.
    virtual bool mayChange(const EngineEvent &event) const = 0;

private:
    // False after answering the storage's failure.
    bool readList(PooledList *list)
    {
        if (this->runEngineOperation([this, list] { *list = this->list(); }))
            return true;
        this->answerStorageFailure();
        return false;
    }

    void answer(PooledList list)
    {
        const bool mayUsePool = !this->connectionId().isEmpty()
            && m_pooledRounds < answer_size_limits::kMaxCompressedFittingRounds
            && list.recordBytes >= PooledAnswerBudget::kMinPooledBytes;
        if (!mayUsePool) {
            this->finalize(list.fit());
            return;
        }
        std::shared_ptr<PooledAnswerBudget::Share> share = shareOf(list.heldBytes);
        if (!share) {
            // The budget is spent: the records go meanwhile, and are read
            // again when the turn comes.
            waitForBudget(list.heldBytes);
            return;
        }
        ++m_pooledRounds;
        watchChanges();
        // The share goes with the records, when the task is done or deleted.
        auto *task = new FrameFittingTask([fit = std::move(list.fit), share = std::move(share)] { return fit(); });
        m_isOnPool = true;
        QObject::connect(task, &FrameFittingTask::done, this, [this](const std::shared_ptr<FittedAnswer> &result) {
            m_isOnPool = false;
            onFitted(result->take());
            leaveLineUnlessOnPool();
        });
        FrameFittingTask::start(task);
    }

    // The answer fitted on the pool (null when the fitting failed): sent when
    // nothing it holds may have changed meanwhile, else the records as they
    // are now are answered.
    void onFitted(client_server_protocol::Response *fitted)
    {
        if (!stopWatchingChanges() && fitted) {
            this->finalize(fitted);
            return;
        }
        delete fitted;
        if (!fitted)
            m_pooledRounds = answer_size_limits::kMaxCompressedFittingRounds;
        PooledList now;
        if (readList(&now))
            answer(std::move(now));
    }

    // The budget's share for an answer holding bytes: the one granted after
    // waiting (or a larger one, if the records read again grew), else one
    // taken now, if the budget has room and nobody waits.
    std::shared_ptr<PooledAnswerBudget::Share> shareOf(qint64 bytes)
    {
        std::shared_ptr<PooledAnswerBudget::Share> granted = std::move(m_grantedShare);
        m_grantedShare.reset();
        if (granted)
            return bytes <= granted->bytes() ? granted : PooledAnswerBudget::takeAnyway(bytes);
        return PooledAnswerBudget::takeInTurn(bytes);
    }

    // Waits for a share of the budget, keeping the connection's turn, then
    // reads the records again and answers them.
    void waitForBudget(qint64 bytes)
    {
        m_isOnPool = true;
        PooledAnswerBudget::wait(this, bytes, [this](std::shared_ptr<PooledAnswerBudget::Share> share) {
            m_isOnPool = false;
            m_grantedShare = std::move(share);
            PooledList now;
            if (readList(&now))
                answer(std::move(now));
            m_grantedShare.reset();
            leaveLineUnlessOnPool();
        });
    }

    // Lets the connection's next large answer go once this one is answered.
    void leaveLineUnlessOnPool()
    {
        if (!m_isOnPool && !this->connectionId().isEmpty())
            PooledAnswerLine::leave(this->connectionId(), this);
    }

    // From the read on, notes whether the engine changed anything the
    // records may hold.
    void watchChanges()
    {
        m_mayHaveChanged = false;
        Engine *engine = this->server()->engine();
        m_changeWatches[0] = QObject::connect(engine, &Engine::engineEvent, this, [this](const EngineEvent &event) {
            if (mayChange(event))
                m_mayHaveChanged = true;
        });
        m_changeWatches[1] = QObject::connect(engine, &Engine::writesLost, this, [this] { m_mayHaveChanged = true; });
    }
    // Whether something changed since watchChanges().
    bool stopWatchingChanges()
    {
        for (QMetaObject::Connection &watch : m_changeWatches)
            QObject::disconnect(watch);
        return m_mayHaveChanged;
    }

    int m_pooledRounds = 0;
    // Its answer is on the pool or waits for the budget.
    bool m_isOnPool = false;
    std::shared_ptr<PooledAnswerBudget::Share> m_grantedShare;
    bool m_mayHaveChanged = false;
    QMetaObject::Connection m_changeWatches[2];
};

} // namespace network_message_processor_impl
