#pragma once

#include <QtCore/QSemaphore>
#include <QtCore/QThreadPool>
#include <QtTest/QTest>

// Keeps every thread of the global pool busy until released (at the latest
// when it goes), so that work handed to the pool waits.
class HeldThreadPool
{
public:
    HeldThreadPool() : m_threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int i = 0; i < m_threads; ++i) {
            QThreadPool::globalInstance()->start([this] {
                m_started.release();
                m_release.acquire();
            });
        }
    }
    ~HeldThreadPool() { release(); }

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
};
