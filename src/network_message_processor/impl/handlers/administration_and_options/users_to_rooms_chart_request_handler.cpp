/*
 * Builds the users-to-rooms chart visible to the requester inside an engine operation. The request
 * and the chart then go to a task on the global thread pool, whose done signal finalizes the
 * request.
 */
#include "network_message_processor/impl/handlers/administration_and_options/users_to_rooms_chart_request_handler.h"

#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/handlers/administration_and_options/create_users_to_rooms_chart_response_task.h"
#include "permission_watchers/engine_readers/users_to_rooms_chart_builder.h"

#include <QtCore/QThreadPool>

namespace network_message_processor_impl {

void UsersToRoomsChartRequestHandler::start()
{
    UsersToRoomsChart chart;
    // If the engine operation fails, the handler answers with a storage failure and starts no
    // task.
    if (!runEngineOperation([this, &chart] { chart = UsersToRoomsChartBuilder(userId(), server()->engine()).build(); })) {
        answerStorageFailure();
        return;
    }
    auto *task = new CreateUsersToRoomsChartResponseTask(m_request, chart);
    connect(task, &CreateUsersToRoomsChartResponseTask::done, this, &UsersToRoomsChartRequestHandler::finalize);
    QThreadPool::globalInstance()->start(task, 0);
}

} // namespace network_message_processor_impl
