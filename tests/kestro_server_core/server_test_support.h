#pragma once

// An engine over a temporary database, a server on 127.0.0.1:0 with a small
// stored certificate, and TLS clients. The engine runs over the storage cache
// around the SQLite storage, as in the server.

#include "engine/engine.h"
#include "engine/impl/engine_impl.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/directory_server_synchronizer.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/ssl_certificate_manager.h"
#include "persistent_data_entities/server_options/self_signed_ssl_certificate_options.h"
#include "persistent_data_entities/server_options/server_ssl_options.h"
#include "qtaux/qtaux_core/timers/green_timer.h"
#include "free_server_port.h"
#include "pass_wait.h"
#include "server_test_certificates.h"
#include "storage/storage_cache/storage_cache.h"
#include "storage/storage_impl/storage_impl.h"
#include "tcp_connection/tcp_connection.h"
#include "tcp_connection/tcp_connection_pool.h"
#include "worker_thread_shutdown_environment.h"

#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace server_test {

inline SelfSignedSslCertificateOptions firstPairAsSelfSigned()
{
    return SelfSignedSslCertificateOptions(QByteArray(server_test_certificates::kFirstCertificate),
                                           QByteArray(server_test_certificates::kFirstKey));
}

inline QSslCertificate firstCertificate()
{
    return QSslCertificate(QByteArray(server_test_certificates::kFirstCertificate), QSsl::Pem);
}

inline QSslCertificate secondCertificate()
{
    return QSslCertificate(QByteArray(server_test_certificates::kSecondCertificate), QSsl::Pem);
}

// The storage of the server over the database file: the storage cache around
// the SQLite storage; without parent.
inline Storage *openServerStorage(const QString &databaseFilePathName)
{
    return StorageCache::create(new StorageImpl(databaseFilePathName, nullptr), nullptr);
}

class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_storage = openServerStorage(m_dir.filePath("kestro_server_database_v9.db"));
        m_engine = std::make_unique<engine_impl::EngineImpl>(m_storage, nullptr);
    }

    void TearDown() override { m_engine.reset(); }

    ServerPropertyEngine *properties() { return m_engine->serverPropertyEngine(); }

    QTemporaryDir m_dir;
    Storage *m_storage = nullptr;
    std::unique_ptr<Engine> m_engine;
};

class ServerFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        properties()->setSelfSignedSslCertificateOptions(firstPairAsSelfSigned());
        startServer();
    }

    void TearDown() override
    {
        m_clients.clear();
        qDeleteAll(m_httpSockets);
        m_httpSockets.clear();
        m_server.reset();
        EngineFixture::TearDown();
    }

    // Without a port, one below the ephemeral range: a listener made again
    // on the same port (a certificate change) finds it free, where another
    // test's outgoing connection could take an ephemeral one in between.
    void startServer(quint16 port = 0)
    {
        if (port == 0)
            port = test_support::freeServerPort();
        m_server = std::make_unique<KestroServer>(
            KestroServerSettings(HostPort("127.0.0.1", port), false, m_dir.filePath("attachments"), 3600, 7200),
            m_engine.get(), nullptr);
        QObject::connect(m_server.get(), &KestroServer::networkMessage,
                         [this](const client_server_protocol::NetworkMessage &message, TcpConnection *connection) {
                             m_messages.append(message.toString());
                             m_messageConnections.append(connection);
                         });
        QObject::connect(m_server.get(), &KestroServer::httpRequest, [this](QTcpSocket *socket) {
            m_httpSockets.append(socket);
        });
        m_server->restartTcpUdpListeners();
        ASSERT_FALSE(m_server->listeningHostPort().isNull());
    }

    quint16 port() const { return m_server->listeningHostPort().port(); }

    // Runs the event loop until the directory synchroniser's first run, at
    // the first timer tick, is over: its one-off timer is gone and the run
    // timer is left. True when it was.
    bool waitUntilFirstDirectorySyncRan() const
    {
        const DirectoryServerSynchronizer *synchronizer = m_server->directoryServerSynchronizer();
        return QTest::qWaitFor(
            [synchronizer] {
                return synchronizer->findChildren<GreenTimer *>(QString(), Qt::FindDirectChildrenOnly).size() == 1;
            },
            10000);
    }

    // A TLS client that trusts anything, connected and encrypted.
    QSslSocket *connectTlsClient()
    {
        auto client = std::make_unique<QSslSocket>();
        client->setPeerVerifyMode(QSslSocket::VerifyNone);
        client->connectToHostEncrypted("127.0.0.1", port());
        // The server runs in this thread: wait on the event loop, never block.
        QSslSocket *raw = client.get();
        EXPECT_TRUE(QTest::qWaitFor([raw] { return raw->isEncrypted(); }, 30000)) << raw->errorString().toStdString();
        m_clients.push_back(std::move(client));
        return static_cast<QSslSocket *>(m_clients.back().get());
    }

    // A plain TCP client, connected.
    QTcpSocket *connectPlainClient()
    {
        auto client = std::make_unique<QTcpSocket>();
        client->connectToHost("127.0.0.1", port());
        QTcpSocket *raw = client.get();
        EXPECT_TRUE(QTest::qWaitFor([raw] { return raw->state() == QAbstractSocket::ConnectedState; }, 30000));
        m_clients.push_back(std::move(client));
        return m_clients.back().get();
    }

    std::unique_ptr<KestroServer> m_server;
    std::vector<std::unique_ptr<QTcpSocket>> m_clients;
    QStringList m_messages;
    QList<TcpConnection *> m_messageConnections;
    QList<QTcpSocket *> m_httpSockets;
};

} // namespace server_test
