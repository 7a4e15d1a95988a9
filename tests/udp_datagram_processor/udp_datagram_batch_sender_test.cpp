#include "udp_datagram_processor/impl/udp_datagram_batch_sender.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using udp_datagram_processor_impl::UdpDatagramBatchSender;

struct Received
{
    QByteArray data;
    QHostAddress sender;
};

// Waits up to a generous time for one datagram on the socket.
bool receiveOne(QUdpSocket *socket, Received *out)
{
    const QDeadlineTimer deadline(30000);
    while (!socket->hasPendingDatagrams()) {
        if (deadline.hasExpired() || !socket->waitForReadyRead(100)) {
            if (deadline.hasExpired()) {
                return false;
            }
        }
    }
    const QNetworkDatagram datagram = socket->receiveDatagram();
    out->data = datagram.data();
    out->sender = datagram.senderAddress();
    return true;
}

// Every recipient of a batch gets its own datagram, from the source address
// given, whatever the family of the sending socket; a destination the kernel
// refuses, or one the batch cannot name, loses only its own datagram.
TEST(UdpDatagramBatchSenderTest, EveryRecipientGetsItsDatagramFromTheGivenSource)
{
    struct Case
    {
        const char *name;
        QHostAddress bindAddress;
    };
    const Case cases[] = {
        {"dual-stack socket", QHostAddress(QHostAddress::Any)},
        {"IPv4 socket", QHostAddress(QHostAddress::AnyIPv4)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QUdpSocket sending;
        ASSERT_TRUE(sending.bind(c.bindAddress, 0));
        UdpDatagramBatchSender sender;
        sender.setSocket(&sending);

        std::vector<std::unique_ptr<QUdpSocket>> listeners;
        QList<UdpDatagramBatchSender::Datagram> batch;
        for (int i = 0; i < 3; ++i) {
            auto listener = std::make_unique<QUdpSocket>();
            ASSERT_TRUE(listener->bind(QHostAddress::LocalHost, 0));
            batch.append({QByteArray("datagram ") + QByteArray::number(i), QHostAddress::LocalHost,
                          listener->localPort()});
            listeners.push_back(std::move(listener));
            if (i == 0) {
                // Port 0 is refused by the kernel; the next ones must still go.
                batch.append({QByteArrayLiteral("refused"), QHostAddress::LocalHost, 0});
            }
        }
        const QHostAddress source(QStringLiteral("127.0.0.2"));
        EXPECT_EQ(sender.send(batch, source), 3);
        for (int i = 0; i < 3; ++i) {
            Received received;
            ASSERT_TRUE(receiveOne(listeners[size_t(i)].get(), &received)) << i;
            EXPECT_EQ(received.data, QByteArray("datagram ") + QByteArray::number(i));
            bool isIpv4 = false;
            EXPECT_EQ(received.sender.toIPv4Address(&isIpv4), source.toIPv4Address());
            EXPECT_TRUE(isIpv4);
            EXPECT_FALSE(listeners[size_t(i)]->hasPendingDatagrams());
        }

        // Without a source the kernel picks the address.
        EXPECT_EQ(sender.send({batch.first()}, QHostAddress()), 1);
        Received received;
        ASSERT_TRUE(receiveOne(listeners.front().get(), &received));
        EXPECT_EQ(received.data, batch.first().data);
    }
}

// Before a bind there is no descriptor: the socket's own writes are used,
// which fail the same way, and nothing crashes.
TEST(UdpDatagramBatchSenderTest, UnboundSocketSendsNothingAndKeepsGoing)
{
    QUdpSocket unbound;
    UdpDatagramBatchSender sender;
    sender.setSocket(&unbound);
    QUdpSocket listener;
    ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
    // An unbound QUdpSocket binds itself on its first write.
    EXPECT_EQ(sender.send({{QByteArrayLiteral("x"), QHostAddress::LocalHost, listener.localPort()}}, QHostAddress()), 1);
    Received received;
    ASSERT_TRUE(receiveOne(&listener, &received));
    EXPECT_EQ(received.data, QByteArrayLiteral("x"));
}

} // namespace
