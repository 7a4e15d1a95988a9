#include "transport_test_support.h"

#include "client_server_protocol/core/server_error_event.h"
#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/session/handshake_response.h"
#include "client_server_protocol/session/ping_request.h"
#include "log_capture.h"
#include "tcp_connection/impl/tcp_socket_worker.h"
#include "tcp_connection/tcp_connection_list.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QtEndian>

namespace tcp_socket_worker_test {

using client_server_protocol::HandshakeRequest;
using client_server_protocol::HandshakeResponse;
using client_server_protocol::NetworkMessageType;
using client_server_protocol::PingRequest;
using client_server_protocol::ServerErrorEvent;

class TcpSocketWorkerTest : public transport_test::PoolFixture
{
};

TEST_F(TcpSocketWorkerTest, FramesInOneWriteArriveInOrderAndAHalfFrameWaitsForItsRest)
{
    QTcpSocket *client = connectClient();
    const QByteArray first = frameOf(PingRequest(1, 1000, 5));
    const QByteArray second = frameOf(PingRequest(2, 2000, 6));
    const QByteArray third = frameOf(PingRequest(3, 3000, 7));
    client->write(first + second + third.left(10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_received.texts.size() >= 2; }, 30000));
    QTest::qWait(200);
    ASSERT_EQ(m_received.texts.size(), 2);
    EXPECT_EQ(m_received.texts.at(0), PingRequest(1, 1000, 5).toString());
    EXPECT_EQ(m_received.texts.at(1), PingRequest(2, 2000, 6).toString());
    client->write(third.mid(10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_received.texts.size() >= 3; }, 30000));
    EXPECT_EQ(m_received.texts.at(2), PingRequest(3, 3000, 7).toString());
    // All from the one connection the client has.
    ASSERT_EQ(m_pool->connectionCount(), 1);
    for (TcpConnection *connection : m_received.connections) {
        EXPECT_EQ(connection->peerAddress(), QHostAddress(QHostAddress::LocalHost));
        EXPECT_EQ(connection->connectionId().size(), TcpConnection::kConnectionIdSize);
        EXPECT_EQ(connection, m_received.connections.first());
    }
}

TEST_F(TcpSocketWorkerTest, UndecodableFrameIsDroppedAndTheNextStillArrives)
{
    LogCapture log;
    QTcpSocket *client = connectClient();
    // A type id that names no message, then a good frame in the same write.
    const QByteArray garbage = DataFrame(QByteArray::fromHex("ff7e0102")).toByteArray();
    client->write(garbage + frameOf(PingRequest(9, 42, 1)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_received.texts.isEmpty(); }, 30000));
    EXPECT_EQ(m_received.texts, QStringList{PingRequest(9, 42, 1).toString()});
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Cannot create NetworkMessage from DataFrame."));
    EXPECT_EQ(m_pool->connectionCount(), 1);
    EXPECT_EQ(client->state(), QAbstractSocket::ConnectedState);
}

// The response to the handshake itself is encoded under the handshake's
// setting: a long type list makes it large enough to be compressed. The
// connection holds the same decision when the handshake reaches the main
// thread, so that what answers it is measured in the form that travels.
TEST_F(TcpSocketWorkerTest, HandshakeOfferingCompressionMakesLargeMessagesCompressed)
{
    struct Case
    {
        const char *name;
        QList<qint16> offeredTypes;
        bool compressed;
    };
    const QList<Case> cases = {
        {"with the mark", {1, 2, 3, 0x7F00}, true},
        {"without the mark", {1, 2, 3, 0x7EFF}, false},
        {"no list", {}, false},
    };
    QList<qint16> serverTypes;
    for (qint16 i = 1; i <= 300; ++i) {
        serverTypes.append(i);
    }
    int offeredWhenPassedOn = -1;
    QObject::connect(m_pool.get(), &TcpConnectionPool::networkMessage,
                     [&](const client_server_protocol::NetworkMessage &message, TcpConnection *connection) {
                         if (message.type() == NetworkMessageType::HandshakeRequest) {
                             offeredWhenPassedOn = connection->isCompressionOffered() ? 1 : 0;
                             connection->sendToClientWithDeletion(new HandshakeResponse(
                                 1, client_server_protocol::ResponseError(), 21, 21, HostPort(), "id", serverTypes));
                         }
                     });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTcpSocket *client = connectClient();
        offeredWhenPassedOn = -1;
        client->write(frameOf(HandshakeRequest(1, 21, HostPort("127.0.0.1", 1), c.offeredTypes)));
        const QList<QByteArray> frames = readFrames(client, 1);
        ASSERT_EQ(frames.size(), 1);
        EXPECT_EQ(offeredWhenPassedOn, c.compressed ? 1 : 0);
        const qint16 firstWord = qFromLittleEndian<qint16>(frames.first().constData());
        EXPECT_EQ(firstWord == NetworkMessageType::NetworkMessageWithCompressedArgsDataMark, c.compressed);
        std::unique_ptr<client_server_protocol::NetworkMessage> decoded(
            client_server_protocol::NetworkMessage::createFromByteArray(frames.first()));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->type(), NetworkMessageType::HandshakeResponse);
    }
}

// One message sent to many connections goes out in each connection's own
// form, plain or compressed, and the sender's copy may go at once.
TEST_F(TcpSocketWorkerTest, MessageSentToAllGoesOutInEachConnectionsForm)
{
    constexpr int kClientsPerForm = 6;
    QList<QTcpSocket *> compressing;
    QList<QTcpSocket *> plain;
    for (int i = 0; i < 2 * kClientsPerForm; ++i) {
        QTcpSocket *client = connectClient();
        const bool offers = i % 2 == 0;
        (offers ? compressing : plain).append(client);
        client->write(frameOf(HandshakeRequest(1, 21, HostPort("127.0.0.1", 1),
                                               offers ? QList<qint16>{1, 0x7F00} : QList<qint16>{1})));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_received.texts.size() == 2 * kClientsPerForm; }, 30000));
    TcpConnectionList all;
    for (TcpConnection *connection : m_received.connections) {
        connection->setClientProtocolVersion(21);
        all.append(connection);
    }

    QList<qint16> serverTypes;
    for (qint16 i = 1; i <= 300; ++i) {
        serverTypes.append(i);
    }
    auto message = std::make_unique<HandshakeResponse>(7, client_server_protocol::ResponseError(), 21, 21, HostPort(),
                                                       "id", serverTypes);
    const QString expectedText = message->toString();
    all.sendToAll(*message);
    message.reset();

    for (const bool compressed : {true, false}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        for (QTcpSocket *client : compressed ? compressing : plain) {
            const QList<QByteArray> frames = readFrames(client, 1);
            ASSERT_EQ(frames.size(), 1);
            const qint16 firstWord = qFromLittleEndian<qint16>(frames.first().constData());
            EXPECT_EQ(firstWord == NetworkMessageType::NetworkMessageWithCompressedArgsDataMark, compressed);
            std::unique_ptr<client_server_protocol::NetworkMessage> decoded(
                client_server_protocol::NetworkMessage::createFromByteArray(frames.first()));
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->toString(), expectedText);
        }
    }
}

// The flag comes from a binary search: a list that is not ascending may hide
// the mark. (The decoder hands the list over sorted, so on the wire an
// unsorted list still offers compression.)
TEST(TcpSocketWorkerCompressionMarkTest, BinarySearchOverTheTypeList)
{
    struct Case
    {
        QList<qint16> types;
        bool offers;
    };
    const QList<Case> cases = {
        {{}, false},
        {{0x7F00}, true},
        {{1, 0x7F00}, true},
        {{1, 2, 0x7F00, 0x7F01}, true},
        {{-5, 1, 0x7EFF, 0x7F01}, false},
        {{0x7F00, 1, 2, 3}, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(tcp_connection_impl::TcpSocketWorker::offersCompression(c.types), c.offers) << c.types.size();
    }
}

// A client that reads nothing cannot make the server buffer without bound:
// once the bytes waiting for it would pass 40 MiB the connection is aborted.
TEST_F(TcpSocketWorkerTest, ClientThatReadsNothingIsAbortedAtTheOutBufferLimit)
{
    LogCapture log;
    QTcpSocket *client = connectClient();
    client->setReadBufferSize(1);
    ASSERT_EQ(m_pool->connectionCount(), 1);
    TcpConnection *only = nullptr;
    for (TcpConnection *candidate : m_pool->findChildren<TcpConnection *>()) {
        only = candidate;
    }
    ASSERT_NE(only, nullptr);
    // Random text does not compress (and compression is off anyway): about 2 MiB per message.
    QString big(1024 * 1024, QChar('a'));
    for (int i = 0; i < big.size(); ++i) {
        big[i] = QChar(char16_t(0x4E00 + (qint64(i) * 7919) % 2000));
    }
    const ServerErrorEvent event(big);
    for (int i = 0; i < 30; ++i) {
        only->sendToClient(event);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pool->connectionCount() == 0; }, 30000));
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Unable to send networkMessage to client because m_outBuffer is full."));
}

} // namespace tcp_socket_worker_test
