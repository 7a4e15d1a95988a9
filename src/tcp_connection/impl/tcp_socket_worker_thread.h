#pragma once

#include <QtCore/QList>
#include <QtCore/QThread>

namespace tcp_connection_impl {

class TcpSocketWorker;

// One of the threads the socket workers run on: one per processor, made on
// first use and kept until shutdownThreadPool(). Each runs an epoll event
// loop inside ExecutionMonitor::execute, so a fault in any worker becomes a
// crash report. Named "TcpSocketWorkerThread-" and its address in lower-case hex.
class TcpSocketWorkerThread : public QThread
{
    Q_OBJECT

public:
    // Named, on the epoll dispatcher, started at once with inherited priority.
    TcpSocketWorkerThread();
    // Quits the event loop and waits for the thread without a time limit.
    ~TcpSocketWorkerThread() override;

    // The threads, QThread::idealThreadCount() of them, made and started on
    // the first call (main thread only).
    static const QList<TcpSocketWorkerThread *> &threadPool();
    // Moves the worker to a thread of the list chosen uniformly at random and
    // queues its init() there. The worker must have no parent and live in the
    // calling thread.
    static void assignWorker(const QList<TcpSocketWorkerThread *> &threads, TcpSocketWorker *worker);
    // The index assignWorker would use for a thread count and a source of
    // 64-bit random values: the low bits under the smallest all-ones mask
    // covering count - 1, drawn again while out of range.
    template<typename Draw>
    static int pickIndex(int count, Draw draw)
    {
        quint64 mask = 0;
        while (mask < quint64(count - 1)) {
            mask = (mask << 1) | 1;
        }
        for (;;) {
            const quint64 index = draw() & mask;
            if (index < quint64(count)) {
                return int(index);
            }
        }
    }
    // Stops and joins every thread of the pool (the workers still on them are
    // deleted with their threads' event loops). Call it before the
    // application object ends; a later threadPool() makes new threads.
    static void shutdownThreadPool();

protected:
    void run() override;
};

} // namespace tcp_connection_impl
