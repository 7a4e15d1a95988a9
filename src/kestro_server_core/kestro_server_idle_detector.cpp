/*
 * Quits the application once the connection pool has stayed empty for a set time. A single-shot
 * timer runs only while the pool is empty. Each creation or destruction of a connection re-checks
 * the count: the timer stops when connections exist and starts when none do.
 */
#include "kestro_server_core/kestro_server_idle_detector.h"

#include "qtaux/qtaux_core/timers/green_timer.h"
#include "tcp_connection/tcp_connection.h"
#include "tcp_connection/tcp_connection_pool.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>

KestroServerIdleDetector::KestroServerIdleDetector(int idleTimeoutInSec, TcpConnectionPool *tcpConnectionPool,
                                                   QObject *parent)
    : QObject(parent)
    , m_tcpConnectionPool(tcpConnectionPool)
    , m_idleTimer(new GreenTimer(this))
{
    connect(m_tcpConnectionPool, &TcpConnectionPool::connectionCreated, this,
            &KestroServerIdleDetector::checkConnections);
    connect(m_tcpConnectionPool, &TcpConnectionPool::connectionDestroyed, this,
            &KestroServerIdleDetector::checkConnections);
    m_idleTimer->setSingleShot(true);
    // For 3,600 s the interval is 3,600,000 ms. The 64-bit product keeps values from 2,147,484 s
    // upward from overflowing.
    m_idleTimer->setInterval(qint64(idleTimeoutInSec) * 1000);
    connect(m_idleTimer, &GreenTimer::timeout, this, &KestroServerIdleDetector::onIdleTimeout);
    checkConnections();
}

void KestroServerIdleDetector::checkConnections()
{
    if (m_tcpConnectionPool->connectionCount() != 0) {
        if (m_idleTimer->isActive()) {
            m_idleTimer->stop();
            qDebug() << "Idle timeout canceled by incoming connection.";
        }
        return;
    }
    // A timer that is already running is left alone, so repeated empty checks do not restart the
    // count.
    if (!m_idleTimer->isActive()) {
        m_idleTimer->start();
        qDebug() << "Idle timeout is set to" << m_idleTimer->interval() / 1000 << "seconds.";
    }
}

void KestroServerIdleDetector::onIdleTimeout()
{
    qInfo() << "Quit by idle timeout";
    QCoreApplication::quit();
}
