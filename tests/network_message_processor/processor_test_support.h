#pragma once

// A live server with the network message processor on 127.0.0.1 (TLS), users
// in its database, and a client that speaks the protocol over a real TLS
// connection.

#include "client_server_protocol/core/network_message.h"
#include "engine/user_engine.h"
#include "kestro_server_core/user_session_pool.h"
#include "network_message_processor/network_message_processor.h"
#include "pass_wait.h"
#include "persistent_data_entities/user/user.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"
#include "server_test_support.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "storage/storage_impl/sqlite/sqlite_database_registry.h"

#include <QtCore/QDateTime>

#include <memory>
#include <vector>

namespace processor_test {

using client_server_protocol::NetworkMessage;
using client_server_protocol::NetworkMessageType;

// How long the client waits for an answer by default: long enough for the
// largest answer a test asks for (multi-megabyte, compressed) on a busy
// two-core machine. A passing test returns as soon as its answer arrives.
constexpr int kAnswerWaitMs = 60000;

// One client of the binary protocol over TLS. Keeps every decoded message it
// received; take() hands out the first one of a type.
class ProtocolClient
{
public:
    explicit ProtocolClient(QSslSocket *socket)
        : m_socket(socket)
    {
    }

    QSslSocket *socket() const { return m_socket; }

    void send(const NetworkMessage &message)
    {
        m_socket->write(DataFrame(message.toByteArray(false)).toByteArray());
    }

    // The first received message of the type, waiting for it up to the time-out; null when none came.
    template<typename Message>
    std::unique_ptr<Message> take(NetworkMessageType type, int timeoutMs = kAnswerWaitMs)
    {
        std::unique_ptr<NetworkMessage> found;
        (void)QTest::qWaitFor(
            [&] {
                readAvailable();
                for (auto it = m_received.begin(); it != m_received.end(); ++it) {
                    if ((*it)->type() == type) {
                        found = std::move(*it);
                        m_received.erase(it);
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return std::unique_ptr<Message>(static_cast<Message *>(found.release()));
    }

    // Sends the request and takes the first message of the answer type.
    template<typename Message>
    std::unique_ptr<Message> ask(const NetworkMessage &request, NetworkMessageType answerType,
                                 int timeoutMs = kAnswerWaitMs)
    {
        send(request);
        return take<Message>(answerType, timeoutMs);
    }

    // Types of everything received and not taken so far, after waiting waitMs.
    QList<NetworkMessageType> pendingTypes(int waitMs = 0)
    {
        QTest::qWait(waitMs);
        readAvailable();
        QList<NetworkMessageType> types;
        for (const auto &message : m_received) {
            types.append(message->type());
        }
        return types;
    }

    // Everything received and not taken so far, in the order it came.
    std::vector<std::unique_ptr<NetworkMessage>> takeAll()
    {
        readAvailable();
        std::vector<std::unique_ptr<NetworkMessage>> taken;
        taken.swap(m_received);
        return taken;
    }

    bool waitForDisconnected(int timeoutMs = kAnswerWaitMs)
    {
        return QTest::qWaitFor([this] { return m_socket->state() == QAbstractSocket::UnconnectedState; },
                               timeoutMs);
    }

private:
    void readAvailable()
    {
        m_buffer.append(m_socket->readAll());
        for (DataFrame frame = DataFrame::readFrom(&m_buffer); !frame.isNull(); frame = DataFrame::readFrom(&m_buffer)) {
            NetworkMessage *message = NetworkMessage::createFromByteArray(frame.data());
            EXPECT_NE(message, nullptr);
            if (message) {
                m_received.emplace_back(message);
            }
        }
    }

    QSslSocket *m_socket;
    QByteArray m_buffer;
    std::vector<std::unique_ptr<NetworkMessage>> m_received;
};

class ProcessorFixture : public server_test::ServerFixture
{
protected:
    void SetUp() override
    {
        server_test::ServerFixture::SetUp();
        createProcessor();
        // Start-up work queued for the first turn (the restore of stored sessions) is done.
        ASSERT_TRUE(waitUntilPassEnds(m_engine.get()));
    }

    void TearDown() override
    {
        m_protocolClients.clear();
        server_test::ServerFixture::TearDown();
    }

    void createProcessor()
    {
        // Owned by the server, as in the application.
        m_processor = new NetworkMessageProcessor(m_server.get(), m_server.get());
        QObject::connect(m_server.get(), &KestroServer::networkMessage, m_processor,
                         &NetworkMessageProcessor::onNetworkMessage);
    }

    ProtocolClient *connectProtocolClient()
    {
        m_protocolClients.push_back(std::make_unique<ProtocolClient>(connectTlsClient()));
        return m_protocolClients.back().get();
    }

    User createUser(qint64 userId, const QString &userName, const QString &password,
                    UserStatus status = UserStatus::Active, bool isAdmin = false)
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const User user(userId, userName, User::hashPassword(password), status, isAdmin, UserProperties(), now, now);
        m_engine->userEngine()->createUser(user);
        return user;
    }

    UserSessionPool *sessionPool() const { return m_server->userSessionPool(); }

    // Runs SQL on the storage's own connection.
    void execSql(const char *sql)
    {
        SQLiteDatabase *database = SQLiteDatabaseRegistry::acquire(m_storage->databaseFilePathName());
        ASSERT_FALSE(database->exec(QByteArray(sql)).isError()) << sql;
    }

    NetworkMessageProcessor *m_processor = nullptr;
    std::vector<std::unique_ptr<ProtocolClient>> m_protocolClients;
};

} // namespace processor_test
