#pragma once

#include "client_server_protocol/administration_and_options/users_to_rooms_chart_request.h"
#include "network_message_processor/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the users-to-rooms chart that the requester may see, or the null
// chart when the client's copy has the same checksum. The chart is built
// here; the checksum is compared on the global thread pool and the answer
// comes back through finalize.
class UsersToRoomsChartRequestHandler : public TypedRequestHandler<client_server_protocol::UsersToRoomsChartRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    void start() override;
};

} // namespace network_message_processor_impl
