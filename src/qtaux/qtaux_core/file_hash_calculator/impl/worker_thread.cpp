/*
 * Runs the worker thread's event loop either directly or inside a process-wide body runner, which
 * is kept behind a mutex so it can be installed from any thread. Each thread copies the runner
 * once as it starts, so installing a new one later does not affect a thread that is already
 * running.
 */
#include "qtaux/qtaux_core/file_hash_calculator/impl/worker_thread.h"

#include <QtCore/QMutex>

#include <utility>

namespace qtaux_core_file_hash_calculator_impl {

namespace {

QMutex &runnerMutex()
{
    static QMutex mutex;
    return mutex;
}

WorkerThread::BodyRunner &installedRunner()
{
    static WorkerThread::BodyRunner runner;
    return runner;
}

} // namespace

WorkerThread::WorkerThread(QObject *parent)
    : QThread(parent)
{
    setObjectName(QStringLiteral("MonitoredThread"));
}

void WorkerThread::setBodyRunner(BodyRunner runner)
{
    QMutexLocker locker(&runnerMutex());
    installedRunner() = std::move(runner);
}

void WorkerThread::run()
{
    BodyRunner runner;
    {
        QMutexLocker locker(&runnerMutex());
        // Copied under the lock and called outside it, so a long-running body never holds the
        // mutex.
        runner = installedRunner();
    }
    if (runner)
        runner([this] { exec(); });
    else
        exec();
}

} // namespace qtaux_core_file_hash_calculator_impl
