#include "network_message_processor/impl/frame_fitting_task.h"

#include "client_server_protocol/core/response.h"
#include "execution_monitor/execution_monitor.h"

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace network_message_processor_impl {

FrameFittingTask::FrameFittingTask(Fit fit) : QObject(nullptr), m_fit(std::move(fit))
{
    setAutoDelete(true);
}

void FrameFittingTask::run()
{
    client_server_protocol::Response *answer = nullptr;
#if defined(__GLIBC__)
    // See below: what the last large answer left behind on other threads
    // (its window, its frame) is free by now.
    malloc_trim(0);
#endif
    // An exception is logged by the monitor; the handler then still answers.
    ExecutionMonitor::execute([this, &answer] { answer = m_fit(); });
#if defined(__GLIBC__)
    // The fitting went through some tens of MiB in buffers of a few MiB. The
    // allocator keeps such buffers, once freed, in the arena of the pool
    // thread that freed them, for that thread alone, and raises its mmap
    // threshold past their size so that later ones stay there too: every
    // pool thread that fitted an answer would hold them for good. Handing the
    // free pages back costs a few page faults on the next large answer.
    malloc_trim(0);
#endif
    emit done(answer);
}

} // namespace network_message_processor_impl
