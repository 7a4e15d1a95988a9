#include "network_message_processor/impl/frame_fitting_task.h"

#include "client_server_protocol/core/response.h"
#include "execution_monitor/execution_monitor.h"
#include "qtaux/qtaux_core/threads/pooled_task_registry.h"

#include <QtCore/QThreadPool>

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace network_message_processor_impl {

namespace frame_fitting_task {

PooledTaskRegistry &registry()
{
    static PooledTaskRegistry registry;
    return registry;
}

} // namespace frame_fitting_task

using frame_fitting_task::registry;

FrameFittingTask::FrameFittingTask(Fit fit, bool trimsMemory)
    : QObject(nullptr)
    , m_fit(std::move(fit))
    , m_trimsMemory(trimsMemory)
{
    setAutoDelete(true);
}

void FrameFittingTask::start(FrameFittingTask *task, QThreadPool *pool)
{
    registry().start(task, pool ? pool : QThreadPool::globalInstance());
}

void FrameFittingTask::stopAll()
{
    // A fitting takes seconds at most; the tasks taken back go with their
    // windows and budget shares.
    registry().stopAll();
}

int FrameFittingTask::unfinishedCount()
{
    return registry().unfinishedCount();
}

void FrameFittingTask::run()
{
    registry().begin(this);
    client_server_protocol::Response *answer = nullptr;
#if defined(__GLIBC__)
    // See below: what the last large answer left behind on other threads
    // (its window, its frame) is free by now.
    if (m_trimsMemory)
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
    if (m_trimsMemory)
        malloc_trim(0);
#endif
    emit done(std::move(fitted));
    registry().end();
}

} // namespace network_message_processor_impl
