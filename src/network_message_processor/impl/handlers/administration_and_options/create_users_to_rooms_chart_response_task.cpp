/*
 * Builds the chart response off the main thread. The task copies the request and the chart, and
 * run compares their checksums and emits the response.
 */
#include "network_message_processor/impl/handlers/administration_and_options/create_users_to_rooms_chart_response_task.h"

#include "client_server_protocol/administration_and_options/users_to_rooms_chart_response.h"
#include "execution_monitor/execution_monitor.h"

namespace network_message_processor_impl {

CreateUsersToRoomsChartResponseTask::CreateUsersToRoomsChartResponseTask(
    const client_server_protocol::UsersToRoomsChartRequest &request, const UsersToRoomsChart &chart)
    : QObject(nullptr)
    , m_request(request)
    , m_chart(chart)
{
    setAutoDelete(true);
}

void CreateUsersToRoomsChartResponseTask::run()
{
    ExecutionMonitor::execute([this] {
        // Equal checksums mean the client's copy is current, so a default UsersToRoomsChart is
        // sent instead of the full chart.
        const bool isUnchanged = m_chart.checksum() == m_request.slaveChartChecksum();
        emit done(new client_server_protocol::UsersToRoomsChartResponse(m_request.requestId(),
                                                                         isUnchanged ? UsersToRoomsChart() : m_chart));
    });
}

} // namespace network_message_processor_impl
