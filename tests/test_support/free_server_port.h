#pragma once

#include <QtCore/QRandomGenerator>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QUdpSocket>

namespace test_support {

// A loopback port for a server the test starts in another process: free for
// TCP and UDP a moment ago, and below the system's range of ephemeral ports.
// A port the system hands out for port 0 comes from that range, where on a
// busy machine the next outgoing connection of any test may take it before
// the server binds it; a random port below the range is taken only by
// another server. 0 when none was found.
inline quint16 freeServerPort()
{
    // Below the start of Linux's default ephemeral range (32768), above the
    // ports of system services.
    constexpr int kFirstPort = 10000;
    constexpr int kEndPort = 32768;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const auto port = quint16(QRandomGenerator::global()->bounded(kFirstPort, kEndPort));
        QTcpServer tcp;
        QUdpSocket udp;
        if (tcp.listen(QHostAddress::LocalHost, port)
            && udp.bind(QHostAddress::LocalHost, port, QAbstractSocket::DontShareAddress)) {
            return port;
        }
    }
    return 0;
}

} // namespace test_support
