/*
 * Runs a pool of threads, each with an epoll event dispatcher, on which TcpSocketWorkers live. The
 * pool is made on the first threadPool() call, one thread per ideal thread count and at least one.
 * assignWorker moves a worker to a thread picked from random 64-bit values and queues its init()
 * there. shutdownThreadPool deletes every thread, each stopping and joining its loop.
 */
#include "tcp_connection/impl/tcp_socket_worker_thread.h"

#include "execution_monitor/execution_monitor.h"
#include "qtaux/qtaux_core/event_dispatcher/epoll_event_dispatcher.h"
#include "tcp_connection/impl/tcp_socket_worker.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>

namespace tcp_connection_impl {

namespace tcp_socket_worker_thread_pool {

// Main thread only.
QList<TcpSocketWorkerThread *> &threads()
{
    static QList<TcpSocketWorkerThread *> list;
    return list;
}

} // namespace tcp_socket_worker_thread_pool

TcpSocketWorkerThread::TcpSocketWorkerThread()
{
    setObjectName(QStringLiteral("TcpSocketWorkerThread-")
                  + QString::number(quintptr(this), 16));
    // Set before start(), since Qt takes a dispatcher only for a thread not yet running.
    setEventDispatcher(new EpollEventDispatcher);
    start(QThread::InheritPriority);
}

TcpSocketWorkerThread::~TcpSocketWorkerThread()
{
    // Blocks until run() returns, so the workers deleted there are gone before this object.
    quit();
    wait();
}

void TcpSocketWorkerThread::run()
{
    ExecutionMonitor::execute([this] { exec(); });
    // Workers whose connections did not ask for their deletion yet go with
    // the thread, on the thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const QList<TcpSocketWorkerThread *> &TcpSocketWorkerThread::threadPool()
{
    QList<TcpSocketWorkerThread *> &list = tcp_socket_worker_thread_pool::threads();
    if (list.isEmpty()) {
        const int count = qMax(1, QThread::idealThreadCount());
        for (int i = 0; i < count; ++i) {
            list.append(new TcpSocketWorkerThread);
        }
    }
    return list;
}

void TcpSocketWorkerThread::assignWorker(const QList<TcpSocketWorkerThread *> &threads, TcpSocketWorker *worker)
{
    const int index = pickIndex(int(threads.size()), [] { return QRandomGenerator::global()->generate64(); });
    worker->moveToThread(threads.at(index));
    // Queued so init() runs on the new thread, after the move, as init() requires.
    QMetaObject::invokeMethod(worker, &TcpSocketWorker::init, Qt::QueuedConnection);
}

void TcpSocketWorkerThread::shutdownThreadPool()
{
    QList<TcpSocketWorkerThread *> &list = tcp_socket_worker_thread_pool::threads();
    qDeleteAll(list);
    list.clear();
}

} // namespace tcp_connection_impl
