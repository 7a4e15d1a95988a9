#pragma once

#include "client_server_protocol/administration_and_options/users_to_rooms_chart_request.h"
#include "client_server_protocol/core/response.h"
#include "persistent_data_entities/summary/users_to_rooms_chart.h"

#include <QtCore/QObject>
#include <QtCore/QRunnable>

namespace network_message_processor_impl {

// Compares a users-to-rooms chart with the checksum of the client's copy off
// the main thread: done carries a UsersToRoomsChartResponse with the null
// chart when they match (nothing changed), otherwise with the chart; the
// receiver owns it. Runs once on a thread pool, which deletes it, with its
// body under the execution monitor.
class CreateUsersToRoomsChartResponseTask : public QObject, public QRunnable
{
    Q_OBJECT

public:
    CreateUsersToRoomsChartResponseTask(const client_server_protocol::UsersToRoomsChartRequest &request,
                                        const UsersToRoomsChart &chart);

    void run() override;

signals:
    void done(client_server_protocol::Response *response);

private:
    const client_server_protocol::UsersToRoomsChartRequest m_request;
    const UsersToRoomsChart m_chart;
};

} // namespace network_message_processor_impl
