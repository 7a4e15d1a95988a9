#pragma once

namespace kestro_server_app_impl {

// Starts at start-up the threads the server would otherwise start on demand,
// while descriptors are plentiful: a thread's event loop needs descriptors of
// its own, and Qt's default event loop ends the process when it cannot get
// them. The socket worker threads and the file-hash thread are made, and
// every thread of Qt's global thread pool is started and kept (no idle
// expiry), so the request handlers that run there never start one later.
class StartUpThreads
{
public:
    static void start();
};

} // namespace kestro_server_app_impl
