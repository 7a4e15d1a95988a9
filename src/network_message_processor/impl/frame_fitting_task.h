#pragma once

#include "client_server_protocol/core/response.h"
#include "network_message_processor/impl/frame_fitted_answer.h"

#include <QtCore/QObject>
#include <QtCore/QRunnable>

#include <memory>

namespace network_message_processor_impl {

class CompressedRecordCache;

// Fits a list answer to one compressed frame off the main thread
// (FrameFittedAnswer::buildCompressed). Runs once on a thread pool, which
// deletes it; done (queued: Response is a complete type here, so that the
// meta-object knows it) carries the answer, owned by the receiver, or null when the
// work failed (logged). Build and Records must use only what they hold.
class FrameFittingTask : public QObject, public QRunnable
{
    Q_OBJECT

public:
    // The cache, when given, keeps the records compressed for later answers.
    FrameFittingTask(qsizetype entryCount, FrameFittedAnswer::Build build, FrameFittedAnswer::Records records,
                     std::shared_ptr<CompressedRecordCache> cache);

    void run() override;

signals:
    void done(client_server_protocol::Response *answer);

private:
    const qsizetype m_entryCount;
    const FrameFittedAnswer::Build m_build;
    const FrameFittedAnswer::Records m_records;
    const std::shared_ptr<CompressedRecordCache> m_cache;
};

} // namespace network_message_processor_impl
