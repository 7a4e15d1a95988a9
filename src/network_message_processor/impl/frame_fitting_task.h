#pragma once

#include "client_server_protocol/core/response.h"

#include <QtCore/QObject>
#include <QtCore/QRunnable>

#include <functional>
#include <memory>

class QThreadPool;

namespace network_message_processor_impl {

// An answer fitted on a pool thread, on its way to the main thread. It comes
// in a queued call: when that call is never made (its receiver went first, or
// the server stopped), the answer goes with the call.
class FittedAnswer
{
public:
    explicit FittedAnswer(client_server_protocol::Response *answer) : m_answer(answer) { }

    // The answer, owned by the caller from now on; null when the fitting
    // failed or it was taken before.
    client_server_protocol::Response *take() { return m_answer.release(); }

private:
    std::unique_ptr<client_server_protocol::Response> m_answer;
};

// Fits a list answer to one frame off the main thread (one of the
// FrameFittedAnswer builds, chosen by the fit given). Runs once on the global
// thread pool, which deletes it; done (queued) carries the answer, null inside
// when the work failed (logged). The fit must use only what it holds.
//
// Every task goes through start(), so that stopAll() finds it.
class FrameFittingTask : public QObject, public QRunnable
{
    Q_OBJECT

public:
    using Fit = std::function<client_server_protocol::Response *()>;

    // trimsMemory: whether the pool thread hands the allocator's free pages
    // back before and after the work (see run()); a trim holds every arena,
    // the main thread's too, so work that builds no large answer skips it.
    explicit FrameFittingTask(Fit fit, bool trimsMemory = true);

    // Hands the task to the pool given, the global thread pool by default.
    static void start(FrameFittingTask *task, QThreadPool *pool = nullptr);
    // At the server's stop (main thread): the tasks that have not begun are
    // taken back from the pool and deleted, and those that run are waited
    // for, so that none outlives the server or posts an answer after it.
    static void stopAll();
    // Tasks started and not finished.
    static int unfinishedCount();

    void run() override;

signals:
    void done(std::shared_ptr<network_message_processor_impl::FittedAnswer> answer);

private:
    Fit m_fit;
    const bool m_trimsMemory;
};

} // namespace network_message_processor_impl
