#pragma once

#include "http_request_processor/impl/json_response.h"

#include <QtCore/QObject>
#include <QtCore/QRunnable>

#include <functional>

namespace http_request_processor_impl {

// Builds and writes out one large web API reply on a thread pool, which
// deletes the task after it ran; done (queued to the receiver) carries the
// written reply, or a 500 when building it failed (logged). The build must
// use only what it holds.
class JsonReplyTask : public QObject, public QRunnable
{
    Q_OBJECT

public:
    using Build = std::function<JsonResponse()>;

    explicit JsonReplyTask(Build build);

    void run() override;

signals:
    void done(const http_request_processor_impl::JsonResponse &reply);

private:
    const Build m_build;
};

} // namespace http_request_processor_impl
