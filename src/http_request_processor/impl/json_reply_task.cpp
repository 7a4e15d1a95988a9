#include "http_request_processor/impl/json_reply_task.h"

#include "execution_monitor/execution_monitor.h"

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace http_request_processor_impl {

JsonReplyTask::JsonReplyTask(Build build) : QObject(nullptr), m_build(std::move(build))
{
    setAutoDelete(true);
}

void JsonReplyTask::run()
{
    JsonResponse reply = JsonResponse::internalServerError(QStringLiteral("The reply could not be built"));
    // An exception is logged by the monitor; the client then gets the 500.
    ExecutionMonitor::execute([this, &reply] { reply = m_build().written(); });
#if defined(__GLIBC__)
    // The allocator would keep the reply's freed buffers of some MiB in this
    // pool thread's arena for it alone; they go back as soon as they are free.
    malloc_trim(0);
#endif
    emit done(reply);
}

} // namespace http_request_processor_impl
