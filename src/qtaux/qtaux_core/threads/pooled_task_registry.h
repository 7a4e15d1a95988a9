#pragma once

#include <QtCore/QMutex>
#include <QtCore/QWaitCondition>

#include <map>

class QRunnable;
class QThreadPool;

// The tasks of one kind handed to thread pools and not finished, so that a
// stop can take back those that have not begun and wait for those that run:
// none then outlives what it works for, or posts a result after it.
//
// A task goes to its pool through start(); its run() calls begin() first and
// end() last, once what it holds is gone and its result is posted.
class PooledTaskRegistry
{
public:
    PooledTaskRegistry() = default;
    PooledTaskRegistry(const PooledTaskRegistry &) = delete;
    PooledTaskRegistry &operator=(const PooledTaskRegistry &) = delete;

    void start(QRunnable *task, QThreadPool *pool);
    void begin(QRunnable *task);
    void end();

    // The tasks not begun are taken back from their pools and deleted (what
    // they hold goes with them); those that run are waited for.
    void stopAll();
    // Tasks started and not finished.
    int unfinishedCount() const;

private:
    mutable QMutex m_mutex;
    QWaitCondition m_finished;
    // Each waiting task with its pool.
    std::map<QRunnable *, QThreadPool *> m_waiting;
    int m_running = 0;
};
