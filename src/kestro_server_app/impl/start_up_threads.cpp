#include "kestro_server_app/impl/start_up_threads.h"

#include "qtaux/qtaux_core/file_hash_calculator/impl/task_manager.h"
#include "tcp_connection/impl/tcp_socket_worker_thread.h"

#include <QtCore/QSemaphore>
#include <QtCore/QThreadPool>

#include <memory>

namespace kestro_server_app_impl {

void StartUpThreads::start()
{
    tcp_connection_impl::TcpSocketWorkerThread::threadPool();
    qtaux_core_file_hash_calculator_impl::TaskManager::instance();

    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    // Each task holds its thread until all are running, so the pool starts a
    // new thread for every one of them.
    const int count = pool->maxThreadCount();
    auto allStarted = std::make_shared<QSemaphore>();
    auto release = std::make_shared<QSemaphore>();
    for (int i = 0; i < count; ++i) {
        pool->start([allStarted, release] {
            allStarted->release();
            release->acquire();
        });
    }
    // A thread the system refuses leaves its task queued behind the others:
    // the wait is bounded, and the pool then starts threads on demand.
    allStarted->tryAcquire(count, 10000);
    release->release(count);
}

} // namespace kestro_server_app_impl
