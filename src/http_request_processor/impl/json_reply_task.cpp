#include "http_request_processor/impl/json_reply_task.h"

#include "execution_monitor/execution_monitor.h"
#include "qtaux/qtaux_core/threads/pooled_task_registry.h"

#include <QtCore/QThreadPool>

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace http_request_processor_impl {

namespace json_reply_task {

PooledTaskRegistry &registry()
{
    static PooledTaskRegistry registry;
    return registry;
}

} // namespace json_reply_task

using json_reply_task::registry;

JsonReplyTask::JsonReplyTask(Build build) : QObject(nullptr), m_build(std::move(build))
{
    setAutoDelete(true);
}

void JsonReplyTask::start(JsonReplyTask *task)
{
    registry().start(task, QThreadPool::globalInstance());
}

void JsonReplyTask::stopAll()
{
    // A page is written in well under a second; the tasks taken back go with
    // their records and budget shares.
    registry().stopAll();
}

int JsonReplyTask::unfinishedCount()
{
    return registry().unfinishedCount();
}

void JsonReplyTask::run()
{
    registry().begin(this);
    JsonResponse reply = JsonResponse::internalServerError(QStringLiteral("The reply could not be built"));
    // An exception is logged by the monitor; the client then gets the 500.
    ExecutionMonitor::execute([this, &reply] { reply = m_build().written(); });
#if defined(__GLIBC__)
    // The allocator would keep the freed buffers of a reply of some MiB in
    // this pool thread's arena for it alone; they go back now. A trim holds
    // each arena, the main thread's too, while it walks it: smaller replies
    // leave it to the allocator. The records the build holds are not free
    // yet: read on the main thread, their pages are left to its next read
    // rather than faulted in anew.
    if (reply.writtenSize() >= kTrimmedSize)
        malloc_trim(0);
#endif
    // What the build held (the records, their budget share) goes before the
    // task counts as finished, not when the pool deletes it later.
    m_build = nullptr;
    emit done(reply);
    registry().end();
}

} // namespace http_request_processor_impl
