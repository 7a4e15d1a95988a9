#include "network_message_processor/impl/frame_fitting_task.h"

#include "client_server_protocol/core/response.h"
#include "execution_monitor/execution_monitor.h"
#include "network_message_processor/impl/compressed_record_cache.h"

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace network_message_processor_impl {

FrameFittingTask::FrameFittingTask(qsizetype entryCount, FrameFittedAnswer::Build build,
                                   FrameFittedAnswer::Records records, std::shared_ptr<CompressedRecordCache> cache)
    : QObject(nullptr)
    , m_entryCount(entryCount)
    , m_build(std::move(build))
    , m_records(std::move(records))
    , m_cache(std::move(cache))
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
    ExecutionMonitor::execute([this, &answer] {
        answer = FrameFittedAnswer::buildCompressed(m_entryCount, m_build, m_records, m_cache.get());
    });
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
