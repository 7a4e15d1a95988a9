#pragma once

#include "http_request_processor/impl/json_response.h"

#include <QtCore/QObject>
#include <QtCore/QRunnable>

#include <functional>

namespace http_request_processor_impl {

// Builds and writes out one large web API reply on a thread pool, which
// deletes the task after it ran; done (queued to the receiver) carries the
// written reply, or a 500 when building it failed (logged). The build must
// use only what it holds; it goes (with its records and budget share) before
// done is emitted.
//
// Every task goes through start(), so that stopAll() finds it.
class JsonReplyTask : public QObject, public QRunnable
{
    Q_OBJECT

public:
    using Build = std::function<JsonResponse()>;

    explicit JsonReplyTask(Build build);

    // Hands the task to the global thread pool.
    static void start(JsonReplyTask *task);
    // When the web front goes (main thread): the tasks that have not begun
    // are taken back from the pool and deleted, and those that run are waited
    // for, so that none outlives the front or posts a reply after it.
    static void stopAll();
    // Tasks started and not finished.
    static int unfinishedCount();

    void run() override;

signals:
    void done(const http_request_processor_impl::JsonResponse &reply);

private:
    // Replies from this size on are trimmed away from the pool thread's arena.
    static constexpr qsizetype kTrimmedSize = 4 * 1024 * 1024;

    Build m_build;
};

} // namespace http_request_processor_impl
