#pragma once

// A server over a temporary database with a few users and rooms, not
// listening: test clients reach its connection pool through a plain loopback
// listener, and the tests bind their connections to sessions directly.
//
// Users: 1 alice, 2 bob, 4 dave, 5 erin (regular); 3 carol, 6 frank
// (administrators). Rooms: 10 {alice, bob}, 11 {alice, carol}, 12 {erin}.
// Dave and frank are in no room.

#include "client_server_protocol/core/server_error_event.h"
#include "engine/room_engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/data_sync_required_event_sender.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/user/user.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"
#include "server_test_support.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtNetwork/QTcpServer>
#include <QtTest/QTest>

#include <memory>
#include <vector>

namespace session_test {

constexpr qint64 kAlice = 1;
constexpr qint64 kBob = 2;
constexpr qint64 kCarol = 3;
constexpr qint64 kDave = 4;
constexpr qint64 kErin = 5;
constexpr qint64 kFrank = 6;

using MessagePtr = std::shared_ptr<client_server_protocol::NetworkMessage>;

// One test client: its socket, the server-side connection, and the messages
// it has read so far.
struct Client
{
    std::unique_ptr<QTcpSocket> socket;
    TcpConnection *connection = nullptr;
    QByteArray buffer;
    QList<MessagePtr> received;
};

class SessionFixture : public server_test::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        properties()->setSelfSignedSslCertificateOptions(server_test::firstPairAsSelfSigned());
        addUsersAndRooms();
        ASSERT_TRUE(m_listener.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_listener, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_listener.nextPendingConnection()) {
                socket->setParent(nullptr);
                if (m_server) {
                    m_lastCreatedConnection = m_server->tcpConnectionPool()->createConnection(socket);
                } else {
                    delete socket;
                }
            }
        });
        startServer();
    }

    void TearDown() override
    {
        m_clients.clear();
        m_server.reset();
        EngineFixture::TearDown();
    }

    void startServer(qint32 webApiSessionTimeout = 3600, qint32 mobileSessionTimeout = 604800)
    {
        m_server = std::make_unique<KestroServer>(
            KestroServerSettings(HostPort("127.0.0.1", 0), false, m_dir.filePath("attachments"),
                                 webApiSessionTimeout, mobileSessionTimeout),
            m_engine.get(), nullptr);
        // The first turn: stored sessions come back now, before any test step.
        pump();
    }

    // Stops the server and the engine and starts both again on the same
    // database file, as a restart of the process does.
    void restartServerAndEngine(qint32 webApiSessionTimeout = 3600, qint32 mobileSessionTimeout = 604800)
    {
        m_clients.clear();
        m_server.reset();
        m_engine.reset();
        m_storage = server_test::openServerStorage(m_dir.filePath("kestro_server_database_v9.db"));
        m_engine = std::make_unique<engine_impl::EngineImpl>(m_storage, nullptr);
        startServer(webApiSessionTimeout, mobileSessionTimeout);
    }

    UserSessionPool *pool() const { return m_server->userSessionPool(); }

    UserSession *createSession(qint64 userId, ClientType clientType = ClientType::Windows,
                               const QString &clientDeviceToken = QString())
    {
        return pool()->createUserSession(userId, UserSession::generateUserSessionId(), clientType, clientDeviceToken,
                                         QString(), QByteArray(), false);
    }

    // Runs the queued reactions (zero-delay timers) of the current turn and
    // of the turns they queue.
    static void pump()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // A connected client whose connection has completed its handshake (the
    // protocol version is set directly), bound to the session when given.
    Client *connectClient(UserSession *session = nullptr)
    {
        auto client = std::make_unique<Client>();
        client->socket = std::make_unique<QTcpSocket>();
        m_lastCreatedConnection = nullptr;
        client->socket->connectToHost(QHostAddress::LocalHost, m_listener.serverPort());
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_lastCreatedConnection != nullptr; }, 30000));
        client->connection = m_lastCreatedConnection;
        if (client->connection) {
            client->connection->setClientProtocolVersion(21);
            if (session) {
                client->connection->setUserSessionId(session->userSessionId());
            }
        }
        m_clients.push_back(std::move(client));
        return m_clients.back().get();
    }

    // Binds within the current turn, so that no queued reaction runs between
    // the session's creation and its binding.
    static void bind(Client *client, UserSession *session)
    {
        client->connection->setUserSessionId(session->userSessionId());
    }

    // Every message the client receives up to a marker sent after everything
    // queued so far: what the server had sent to it by now, nothing more.
    QList<MessagePtr> drain(Client *client)
    {
        pump();
        const QString marker = QStringLiteral("drain-marker-%1").arg(++m_markerCount);
        client->connection->sendToClient(client_server_protocol::ServerErrorEvent(marker));
        QList<MessagePtr> result;
        bool markerSeen = false;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                client->buffer.append(client->socket->readAll());
                for (DataFrame frame = DataFrame::readFrom(&client->buffer); !frame.isNull();
                     frame = DataFrame::readFrom(&client->buffer)) {
                    MessagePtr message(client_server_protocol::NetworkMessage::createFromByteArray(frame.data()));
                    if (!message) {
                        ADD_FAILURE() << "An undecodable frame";
                        continue;
                    }
                    const auto *error = dynamic_cast<const client_server_protocol::ServerErrorEvent *>(message.get());
                    if (error && error->explanation() == marker) {
                        markerSeen = true;
                        continue;
                    }
                    result.append(message);
                }
                return markerSeen;
            },
            30000));
        return result;
    }

    // Runs the event loop until the server's coalesced data-sync requests are
    // all sent, so that a drain after it holds them and none comes later.
    bool waitForDataSyncFlush()
    {
        const auto *sender = m_server->findChild<DataSyncRequiredEventSender *>();
        return sender && QTest::qWaitFor([sender] { return sender->pendingCount() == 0; }, 30000);
    }

    // The drained messages of one type, cast to their class.
    template<typename T>
    QList<std::shared_ptr<T>> drainOfType(Client *client, client_server_protocol::NetworkMessageType type)
    {
        QList<std::shared_ptr<T>> result;
        for (const MessagePtr &message : drain(client)) {
            if (message->type() == type) {
                result.append(std::dynamic_pointer_cast<T>(message));
            }
        }
        return result;
    }

    QTcpServer m_listener;
    std::unique_ptr<KestroServer> m_server;
    std::vector<std::unique_ptr<Client>> m_clients;
    TcpConnection *m_lastCreatedConnection = nullptr;
    int m_markerCount = 0;

private:
    void addUsersAndRooms()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QList<std::pair<qint64, bool>> users = {{kAlice, false}, {kBob, false}, {kCarol, true},
                                                      {kDave, false},  {kErin, false}, {kFrank, true}};
        const QStringList names = {"alice", "bob", "carol", "dave", "erin", "frank"};
        for (const auto &[userId, isAdmin] : users) {
            m_engine->userEngine()->createUser(User(userId, names.at(int(userId - 1)), User::hashPassword("pw"),
                                                    UserStatus::Active, isAdmin, UserProperties(), now, now));
        }
        const QList<std::pair<qint64, QList<qint64>>> rooms = {
            {10, {kAlice, kBob}}, {11, {kAlice, kCarol}}, {12, {kErin}}};
        for (const auto &[roomId, members] : rooms) {
            QList<UserToRoomRelation> relations;
            for (qint64 userId : members) {
                relations.append(UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
            }
            m_engine->roomEngine()->createRoom(
                Room(roomId, RoomType::Public, QStringLiteral("room%1").arg(roomId), RoomProperties(), now, now),
                relations);
        }
    }
};

} // namespace session_test
