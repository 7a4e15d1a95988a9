#pragma once

#include <QtCore/QDeadlineTimer>
#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtTest/QTest>

#include <atomic>

// Keeps every thread of a pool (the global one by default) busy until
// released (at the latest when it goes), so that work handed to the pool
// waits. It goes only once
// every holding task has left it: a task still returning from its wait would
// otherwise touch a semaphore that is gone, and could hang the pool.
class HeldThreadPool
{
public:
    explicit HeldThreadPool(QThreadPool *pool = QThreadPool::globalInstance()) : m_threads(pool->maxThreadCount())
    {
        for (int i = 0; i < m_threads; ++i) {
            pool->start([this] {
                m_started.release();
                m_release.acquire();
                m_left.fetch_add(1);
            });
        }
    }
    ~HeldThreadPool()
    {
        release();
        const QDeadlineTimer deadline(60000);
        while (m_left.load() < m_threads && !deadline.hasExpired())
            QThread::yieldCurrentThread();
    }

    bool waitUntilHeld()
    {
        return QTest::qWaitFor([this] { return m_started.available() == m_threads; }, 60000);
    }
    void release()
    {
        m_release.release(m_threads - m_released);
        m_released = m_threads;
    }

private:
    const int m_threads;
    int m_released = 0;
    QSemaphore m_started;
    QSemaphore m_release;
    std::atomic<int> m_left{0};
};
