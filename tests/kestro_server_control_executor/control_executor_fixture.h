#pragma once

#include "control_server_peer.h"

#include "engine/engine.h"
#include "engine/impl/engine_impl.h"
#include "kestro_server_control_executor/kestro_server_control_executor.h"
#include "qtaux/qtaux_core/values/host_port.h"
#include "storage/storage_cache/storage_cache.h"
#include "storage/storage_impl/storage_impl.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kestro_server_control_executor_test {

// Generous bounds for one connection to come up on a loaded machine.
constexpr int kConnectTimeoutMs = 30000;

// An engine on a database in a temporary folder, a test control server and
// the executor under test, made on demand.
class ControlExecutorFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_engine = new engine_impl::EngineImpl(
            StorageCache::create(new StorageImpl(m_dir.filePath(QStringLiteral("test.db")), nullptr), nullptr),
            nullptr);
    }

    void TearDown() override
    {
        delete m_executor;
        m_executor = nullptr;
        m_peer.reset();
        delete m_engine;
        m_engine = nullptr;
    }

    ControlServerPeer &startPeer(const CertificateAndKey &certificate = selfSignedForOtherHost())
    {
        m_peer = std::make_unique<ControlServerPeer>(certificate);
        return *m_peer;
    }

    // An executor for the peer's port, not started yet.
    KestroServerControlExecutor *makeExecutor(const HostPort &listenHostPort = HostPort(QStringLiteral("127.0.0.1"),
                                                                                          7777))
    {
        m_executor = KestroServerControlExecutor::create(m_engine, HostPort(QStringLiteral("127.0.0.1"), m_peer->port()),
                                                         listenHostPort, nullptr);
        return m_executor;
    }

    // Peer and executor, started and connected; false when no ping arrived in time.
    bool connectExecutor()
    {
        startPeer();
        makeExecutor()->start();
        return m_peer->waitForMessages(kestro_server_control_protocol::NetworkMessageType::PingRequest, 1,
                                       kConnectTimeoutMs);
    }

    QTemporaryDir m_dir;
    Engine *m_engine = nullptr;
    std::unique_ptr<ControlServerPeer> m_peer;
    KestroServerControlExecutor *m_executor = nullptr;
};

} // namespace kestro_server_control_executor_test
