#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <algorithm>
#include <cstddef>
#include <vector>

// What the benches share besides their subject: loopback ports and the
// percentiles of their samples.
namespace bench_kit {

// A loopback port that was free a moment ago (the probe closes it again).
inline quint16 freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// True once a connection to the loopback port succeeds within timeoutMs.
inline bool waitUntilListening(quint16 port, int timeoutMs, int retryMs = 50)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(500))
            return true;
        QThread::msleep(retryMs);
    }
    return false;
}

// The sample at rank p (0..1) of the sorted values, the highest one for p
// near 1; -1 when there are none.
template<typename T>
T percentile(std::vector<T> values, double p)
{
    if (values.empty())
        return T(-1);
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

} // namespace bench_kit
