#pragma once

// A loopback TCP server whose accepted sockets go to a connection pool, and a
// client that writes frames and reads the frames the server sends back.

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/session/ping_request.h"
#include "worker_thread_shutdown_environment.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"
#include "tcp_connection/tcp_connection.h"
#include "tcp_connection/tcp_connection_pool.h"

#include <QtCore/QList>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

#include <sys/socket.h>

namespace transport_test {

// The messages the pool re-emitted, as their text forms, with their connections.
struct ReceivedMessages
{
    QStringList texts;
    QList<client_server_protocol::NetworkMessageType> types;
    QList<TcpConnection *> connections;
};

class PoolFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pool = std::make_unique<TcpConnectionPool>(nullptr);
        ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(nullptr);
                if (m_serverSendBuffer > 0) {
                    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_SNDBUF, &m_serverSendBuffer,
                                 sizeof(m_serverSendBuffer));
                }
                m_pool->createConnection(socket);
            }
        });
        QObject::connect(m_pool.get(), &TcpConnectionPool::networkMessage,
                         [this](const client_server_protocol::NetworkMessage &message, TcpConnection *connection) {
                             m_received.texts.append(message.toString());
                             m_received.types.append(message.type());
                             m_received.connections.append(connection);
                         });
    }

    void TearDown() override
    {
        m_clients.clear();
        m_pool.reset();
    }

    // A connected client whose connection exists in the pool.
    QTcpSocket *connectClient()
    {
        const int before = m_pool->connectionCount();
        auto client = std::make_unique<QTcpSocket>();
        client->connectToHost(QHostAddress::LocalHost, m_server.serverPort());
        EXPECT_TRUE(client->waitForConnected(30000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_pool->connectionCount() > before; }, 30000));
        m_clients.push_back(std::move(client));
        return m_clients.back().get();
    }

    static QByteArray frameOf(const client_server_protocol::NetworkMessage &message)
    {
        return DataFrame(message.toByteArray(false)).toByteArray();
    }

    // The frames of count pings with the request ids from firstId on.
    static QByteArray pingFrames(int firstId, int count)
    {
        QByteArray frames;
        for (int id = firstId; id < firstId + count; ++id) {
            frames += frameOf(client_server_protocol::PingRequest(id, 0, 0));
        }
        return frames;
    }

    // Frames the client received within the time-out, up to count of them.
    static QList<QByteArray> readFrames(QTcpSocket *client, int count, int timeoutMs = 30000)
    {
        QList<QByteArray> frames;
        QByteArray buffer;
        (void)QTest::qWaitFor(
            [&] {
                buffer.append(client->readAll());
                for (DataFrame frame = DataFrame::readFrom(&buffer); !frame.isNull();
                     frame = DataFrame::readFrom(&buffer)) {
                    frames.append(frame.data());
                }
                return frames.size() >= count;
            },
            timeoutMs);
        return frames;
    }

    QTcpServer m_server;
    std::unique_ptr<TcpConnectionPool> m_pool;
    std::vector<std::unique_ptr<QTcpSocket>> m_clients;
    ReceivedMessages m_received;
    // The system's send buffer of the server's sockets accepted from now
    // on, when set: what does not fit waits in the server, counted.
    int m_serverSendBuffer = 0;
};

} // namespace transport_test
