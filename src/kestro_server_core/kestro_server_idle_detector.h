#pragma once

#include <QtCore/QObject>

class GreenTimer;
class TcpConnectionPool;

// Ends a hosted (cloud-mode) server that nobody uses: once the connection
// pool has held no binary-protocol connection for the idle time-out, the
// application's event loop is quit ("Quit by idle timeout"). The first
// connection stops the count; the departure of the last one starts it again
// from zero. Web clients, WebSocket streams and sockets still in protocol
// detection are not in the pool and keep nothing alive.
//
// Main thread only, like the pool.
class KestroServerIdleDetector : public QObject
{
    Q_OBJECT

public:
    // idleTimeoutInSec: seconds without a connection before the quit (the
    // interval is computed in 64 bits). The pool is not owned and must
    // outlive the detector. A pool without connections starts the count at
    // once.
    KestroServerIdleDetector(int idleTimeoutInSec, TcpConnectionPool *tcpConnectionPool, QObject *parent);

private slots:
    void checkConnections();
    void onIdleTimeout();

private:
    TcpConnectionPool *m_tcpConnectionPool;
    GreenTimer *m_idleTimer;
};
