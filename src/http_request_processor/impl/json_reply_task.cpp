#include "http_request_processor/impl/json_reply_task.h"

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

namespace http_request_processor_impl {

namespace json_reply_task {

// The tasks handed to the pool and not finished.
struct Unfinished
{
    QMutex mutex;
    QWaitCondition finished;
    std::set<JsonReplyTask *> waiting;
    int running = 0;
};

Unfinished &unfinished()
{
    static Unfinished unfinished;
    return unfinished;
}

} // namespace json_reply_task

using namespace json_reply_task;

JsonReplyTask::JsonReplyTask(Build build) : QObject(nullptr), m_build(std::move(build))
{
    setAutoDelete(true);
}

void JsonReplyTask::start(JsonReplyTask *task)
{
    {
        const QMutexLocker locker(&unfinished().mutex);
        unfinished().waiting.insert(task);
    }
    QThreadPool::globalInstance()->start(task, 0);
}

void JsonReplyTask::stopAll()
{
    Unfinished &tasks = unfinished();
    std::vector<JsonReplyTask *> takenBack;
    {
        QMutexLocker locker(&tasks.mutex);
        for (auto it = tasks.waiting.begin(); it != tasks.waiting.end();) {
            if (QThreadPool::globalInstance()->tryTake(*it)) {
                takenBack.push_back(*it);
                it = tasks.waiting.erase(it);
            } else {
                ++it;
            }
        }
        // The others have begun, or are about to: a page is written in well
        // under a second.
        while (!tasks.waiting.empty() || tasks.running > 0)
            tasks.finished.wait(&tasks.mutex);
    }
    // Taken back, they are ours: their records and budget shares go with them.
    for (JsonReplyTask *task : takenBack)
        delete task;
}

int JsonReplyTask::unfinishedCount()
{
    const QMutexLocker locker(&unfinished().mutex);
    return int(unfinished().waiting.size()) + unfinished().running;
}

void JsonReplyTask::run()
{
    {
        const QMutexLocker locker(&unfinished().mutex);
        unfinished().waiting.erase(this);
        ++unfinished().running;
    }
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
    const QMutexLocker locker(&unfinished().mutex);
    --unfinished().running;
    unfinished().finished.wakeAll();
}

} // namespace http_request_processor_impl
