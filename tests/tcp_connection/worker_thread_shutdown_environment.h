#pragma once

#include "tcp_connection/impl/tcp_socket_worker_thread.h"

#include <gtest/gtest.h>

namespace transport_test {

// Joins the socket worker threads at the end of the run, while the
// application object still exists.
class WorkerThreadShutdownEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { tcp_connection_impl::TcpSocketWorkerThread::shutdownThreadPool(); }
};

// Registered once per executable by whichever test file includes this first.
inline ::testing::Environment *const workerThreadShutdownEnvironment =
    ::testing::AddGlobalTestEnvironment(new WorkerThreadShutdownEnvironment);

} // namespace transport_test
