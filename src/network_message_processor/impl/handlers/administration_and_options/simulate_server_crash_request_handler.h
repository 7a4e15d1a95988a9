#pragma once

#include "client_server_protocol/administration_and_options/simulate_server_crash_request.h"
#include "network_message_processor/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Crashes the server on purpose, to try the crash reporting: type 0 in the
// main thread (the process ends with a crash report, nothing is answered),
// type 1 in a worker thread of its own; any other type only answers.
class SimulateServerCrashRequestHandler : public TypedRequestHandler<client_server_protocol::SimulateServerCrashRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    void start() override;
};

} // namespace network_message_processor_impl
