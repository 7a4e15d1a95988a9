#pragma once

#include "network_message_processor/impl/answer_size_limits.h"
#include "network_message_processor/impl/frame_fitting_task.h"
#include "network_message_processor/impl/pooled_answer_course.h"
#include "network_message_processor/impl/typed_request_handler.h"
#include "network_message_processor/pooled_answer_budget.h"

#include "client_server_protocol/core/response.h"
#include "engine/events/engine_event.h"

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
// leave in the order asked; PooledAnswerCourse keeps the turn, the budget's
// share and the watch below.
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

    void start() override
    {
        if (!m_course.takeTurn([this] { start(); }))
            return;
        PooledList list;
        if (readList(&list))
            answer(std::move(list));
        m_course.leaveLineUnlessOnPool();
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
        std::shared_ptr<PooledAnswerBudget::Share> share = m_course.shareOf(list.heldBytes);
        if (!share) {
            // The budget is spent: the records go meanwhile, and are read
            // again when the turn comes.
            m_course.waitForBudget(list.heldBytes, [this] {
                PooledList now;
                if (readList(&now))
                    answer(std::move(now));
                m_course.releaseGrantedShare();
                m_course.leaveLineUnlessOnPool();
            });
            return;
        }
        ++m_pooledRounds;
        m_course.watchChanges();
        // The share goes with the records, when the task is done or deleted.
        auto *task = new FrameFittingTask([fit = std::move(list.fit), share = std::move(share)] { return fit(); });
        m_course.startOnPool(task, [this](const std::shared_ptr<FittedAnswer> &result) {
            onFitted(result->take());
            m_course.leaveLineUnlessOnPool();
        });
    }

    // The answer fitted on the pool (null when the fitting failed): sent when
    // nothing it holds may have changed meanwhile, else the records as they
    // are now are answered.
    void onFitted(client_server_protocol::Response *fitted)
    {
        if (!m_course.stopWatchingChanges() && fitted) {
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

    int m_pooledRounds = 0;
    PooledAnswerCourse m_course{this, [this](const EngineEvent &event) { return mayChange(event); }};
};

} // namespace network_message_processor_impl
