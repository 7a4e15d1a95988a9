#pragma once

// A database file in a temporary folder, opened the way the server opens it
// (SQLite storage under the storage cache under the engine), with a server
// object over the engine that does not listen; read back with the sqlite3
// shell once the engine is closed.

#include "sqlite_tool_query.h"

#include "engine/impl/engine_impl.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/kestro_server_settings.h"
#include "storage/storage_cache/storage_cache.h"
#include "storage/storage_impl/storage_impl.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

class FillerTestDatabase : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_databasePath = m_dir.filePath(QStringLiteral("test.db"));
        m_attachmentsDir = m_dir.filePath(QStringLiteral("attachments"));
        openEngine();
    }

    void TearDown() override { closeEngine(); }

    void openEngine()
    {
        m_engine = new engine_impl::EngineImpl(StorageCache::create(new StorageImpl(m_databasePath, nullptr), nullptr),
                                               nullptr);
        m_server = new KestroServer(KestroServerSettings(HostPort("127.0.0.1", 0), false, m_attachmentsDir, 1, 1),
                                    m_engine, nullptr);
    }

    void closeEngine()
    {
        delete m_server;
        m_server = nullptr;
        delete m_engine;
        m_engine = nullptr;
    }

    // The rows of one query as "a|b|c" lines, after the engine is closed.
    QStringList query(const QString &sql)
    {
        closeEngine();
        return sqliteToolQuery(m_databasePath, sql);
    }

    QTemporaryDir m_dir;
    QString m_databasePath;
    QString m_attachmentsDir;
    Engine *m_engine = nullptr;
    KestroServer *m_server = nullptr;
};
