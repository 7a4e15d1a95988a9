/*
 * Tracks pooled tasks as waiting (handed to a pool, not begun) or running, under one mutex. This
 * lets stopAll take back the waiting ones and block until both the waiting set and the running
 * count are empty.
 */
#include "qtaux/qtaux_core/threads/pooled_task_registry.h"

#include <QtCore/QMutexLocker>
#include <QtCore/QRunnable>
#include <QtCore/QThreadPool>

#include <vector>

void PooledTaskRegistry::start(QRunnable *task, QThreadPool *pool)
{
    {
        const QMutexLocker locker(&m_mutex);
        // Registered before the pool gets the task, since another thread may run it and call
        // begin() at once.
        m_waiting.emplace(task, pool);
    }
    pool->start(task, 0);
}

void PooledTaskRegistry::begin(QRunnable *task)
{
    const QMutexLocker locker(&m_mutex);
    m_waiting.erase(task);
    ++m_running;
}

void PooledTaskRegistry::end()
{
    const QMutexLocker locker(&m_mutex);
    --m_running;
    m_finished.wakeAll();
}

void PooledTaskRegistry::stopAll()
{
    std::vector<QRunnable *> takenBack;
    {
        QMutexLocker locker(&m_mutex);
        for (auto it = m_waiting.begin(); it != m_waiting.end();) {
            // tryTake succeeds only for a task still queued; one that fails has been picked up and
            // will erase itself in begin().
            if (it->second->tryTake(it->first)) {
                takenBack.push_back(it->first);
                it = m_waiting.erase(it);
            } else {
                ++it;
            }
        }
        // The others have begun, or are about to.
        while (!m_waiting.empty() || m_running > 0)
            m_finished.wait(&m_mutex);
    }
    // Taken back, they are ours.
    for (QRunnable *task : takenBack)
        delete task;
}

int PooledTaskRegistry::unfinishedCount() const
{
    const QMutexLocker locker(&m_mutex);
    return int(m_waiting.size()) + m_running;
}
