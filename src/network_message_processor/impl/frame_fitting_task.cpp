#include "network_message_processor/impl/frame_fitting_task.h"

#include "client_server_protocol/core/response.h"
#include "execution_monitor/execution_monitor.h"

#include <utility>

namespace network_message_processor_impl {

FrameFittingTask::FrameFittingTask(qsizetype entryCount, FrameFittedAnswer::Build build,
                                   FrameFittedAnswer::Records records)
    : QObject(nullptr)
    , m_entryCount(entryCount)
    , m_build(std::move(build))
    , m_records(std::move(records))
{
    setAutoDelete(true);
}

void FrameFittingTask::run()
{
    client_server_protocol::Response *answer = nullptr;
    // An exception is logged by the monitor; the handler then still answers.
    ExecutionMonitor::execute([this, &answer] { answer = FrameFittedAnswer::buildCompressed(m_entryCount, m_build, m_records); });
    emit done(answer);
}

} // namespace network_message_processor_impl
