#pragma once

#include "client_server_protocol/core/response.h"

#include <QtCore/QObject>
#include <QtCore/QRunnable>

#include <functional>

namespace network_message_processor_impl {

// Fits a list answer to one frame off the main thread (one of the
// FrameFittedAnswer builds, chosen by the fit given). Runs once on a thread
// pool, which deletes it; done (queued: Response is a complete type here, so
// that the meta-object knows it) carries the answer, owned by the receiver, or
// null when the work failed (logged). The fit must use only what it holds.
class FrameFittingTask : public QObject, public QRunnable
{
    Q_OBJECT

public:
    using Fit = std::function<client_server_protocol::Response *()>;

    explicit FrameFittingTask(Fit fit);

    void run() override;

signals:
    void done(client_server_protocol::Response *answer);

private:
    const Fit m_fit;
};

} // namespace network_message_processor_impl
