#include "qtaux/qtaux_network/tcp_send_progress.h"

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <memory>

// The sender's view while its peer reads nothing, then reads everything.
TEST(TcpSendProgress, WaitingBytesStayUnacknowledgedUntilThePeerReads)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    // A small window, so that most of what is sent waits with the sender.
    client.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    // It takes a byte from its system, then nothing until told.
    client.setReadBufferSize(1);
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(server.waitForNewConnection(30000));
    std::unique_ptr<QTcpSocket> sender(server.nextPendingConnection());
    ASSERT_TRUE(client.waitForConnected(30000));
    const qintptr descriptor = sender->socketDescriptor();

    const TcpSendProgress idle = TcpSendProgress::read(descriptor);
    ASSERT_FALSE(idle.isNull()) << idle.toString().toStdString();
    EXPECT_EQ(idle.waitingBytes(), 0);

    const QByteArray bytes(1024 * 1024, 'x');
    qint64 given = 0;
    while (given < bytes.size()) {
        const ssize_t count = ::send(int(descriptor), bytes.constData() + given, size_t(bytes.size() - given), MSG_DONTWAIT);
        if (count <= 0)
            break;
        given += count;
    }
    ASSERT_GT(given, 0);
    // Once the peer's system has taken what fits its buffer, the rest waits
    // and the acknowledged count stands still.
    TcpSendProgress stalled;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const TcpSendProgress before = TcpSendProgress::read(descriptor);
            QTest::qWait(200);
            stalled = TcpSendProgress::read(descriptor);
            return stalled.acknowledgedBytes() == before.acknowledgedBytes();
        },
        30000));
    EXPECT_GT(stalled.waitingBytes(), 0) << stalled.toString().toStdString();
    EXPECT_LE(stalled.waitingBytes(), given);

    client.setReadBufferSize(0);
    qint64 received = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            client.waitForReadyRead(10);
            received += client.readAll().size();
            return received == given;
        },
        30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return TcpSendProgress::read(descriptor).waitingBytes() == 0; }, 30000));
    EXPECT_GE(TcpSendProgress::read(descriptor).acknowledgedBytes(), stalled.acknowledgedBytes() + quint64(stalled.waitingBytes()));
}

TEST(TcpSendProgress, IsNullForWhatIsNoTcpSocket)
{
    EXPECT_TRUE(TcpSendProgress::read(-1).isNull());
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    EXPECT_TRUE(TcpSendProgress::read(pipeEnds[1]).isNull());
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    EXPECT_EQ(TcpSendProgress().toString(), QStringLiteral("TcpSendProgress(null)"));
}
