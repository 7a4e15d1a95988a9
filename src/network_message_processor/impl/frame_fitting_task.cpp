#include "network_message_processor/impl/frame_fitting_task.h"

#include "client_server_protocol/core/response.h"
#include "execution_monitor/execution_monitor.h"

#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QThreadPool>
#include <QtCore/QWaitCondition>

#include <set>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace network_message_processor_impl {

namespace frame_fitting_task {

// The tasks handed to the pool and not finished.
struct Unfinished
{
    QMutex mutex;
    QWaitCondition finished;
    std::set<FrameFittingTask *> waiting;
    int running = 0;
};

Unfinished &unfinished()
{
    static Unfinished unfinished;
    return unfinished;
}

} // namespace frame_fitting_task

using namespace frame_fitting_task;

FrameFittingTask::FrameFittingTask(Fit fit) : QObject(nullptr), m_fit(std::move(fit))
{
    setAutoDelete(true);
}

void FrameFittingTask::start(FrameFittingTask *task, QThreadPool *pool)
{
    task->m_pool = pool ? pool : QThreadPool::globalInstance();
    {
        const QMutexLocker locker(&unfinished().mutex);
        unfinished().waiting.insert(task);
    }
    task->m_pool->start(task, 0);
}

void FrameFittingTask::stopAll()
{
    Unfinished &tasks = unfinished();
    std::vector<FrameFittingTask *> takenBack;
    {
        QMutexLocker locker(&tasks.mutex);
        for (auto it = tasks.waiting.begin(); it != tasks.waiting.end();) {
            if ((*it)->m_pool->tryTake(*it)) {
                takenBack.push_back(*it);
                it = tasks.waiting.erase(it);
            } else {
                ++it;
            }
        }
        // The others have begun, or are about to: a fitting takes seconds at most.
        while (!tasks.waiting.empty() || tasks.running > 0)
            tasks.finished.wait(&tasks.mutex);
    }
    // Taken back, they are ours: their windows and budget shares go with them.
    for (FrameFittingTask *task : takenBack)
        delete task;
}

int FrameFittingTask::unfinishedCount()
{
    const QMutexLocker locker(&unfinished().mutex);
    return int(unfinished().waiting.size()) + unfinished().running;
}

void FrameFittingTask::run()
{
    {
        const QMutexLocker locker(&unfinished().mutex);
        unfinished().waiting.erase(this);
        ++unfinished().running;
    }
    client_server_protocol::Response *answer = nullptr;
#if defined(__GLIBC__)
    // See below: what the last large answer left behind on other threads
    // (its window, its frame) is free by now.
    malloc_trim(0);
#endif
    // An exception is logged by the monitor; the handler then still answers.
    ExecutionMonitor::execute([this, &answer] { answer = m_fit(); });
    auto fitted = std::make_shared<FittedAnswer>(answer);
    // What the fit held (the window, its budget share) goes before the task
    // counts as finished, not when the pool deletes it later.
    m_fit = nullptr;
#if defined(__GLIBC__)
    // The fitting went through some tens of MiB in buffers of a few MiB. The
    // allocator keeps such buffers, once freed, in the arena of the pool
    // thread that freed them, for that thread alone, and raises its mmap
    // threshold past their size so that later ones stay there too: every
    // pool thread that fitted an answer would hold them for good. Handing the
    // free pages back costs a few page faults on the next large answer.
    malloc_trim(0);
#endif
    emit done(std::move(fitted));
    const QMutexLocker locker(&unfinished().mutex);
    --unfinished().running;
    unfinished().finished.wakeAll();
}

} // namespace network_message_processor_impl
