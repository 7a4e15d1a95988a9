#pragma once

#include "initial_data_filler/test_data_filler_config.h"

#include <QtCore/QDir>
#include <QtCore/QObject>

class Engine;
class KestroServer;

namespace initial_data_filler_impl {

// What every populator of the test data filler shares: the configuration, the
// folder it was read from and the server the data is written for. Made once
// at start-up as a child of the server, and the parent of the filler and its
// populators, so all of it ends with the server. Main thread only.
class TestDataFillerContext : public QObject
{
    Q_OBJECT

public:
    // Reads the configuration. A file that does not exist is logged at
    // critical level ("Test data filler config not found:" and its absolute
    // path) and ends the
    // process with exit code 1; so do the failures of
    // TestDataFillerConfig::fromJsonConfigFile.
    TestDataFillerContext(const QString &configPath, KestroServer *server);

    const QDir &baseDir() const { return m_baseDir; }
    KestroServer *server() const { return m_server; }
    Engine *engine() const;
    const TestDataFillerConfig &config() const { return m_config; }

private:
    QDir m_baseDir{QString()};
    KestroServer *m_server;
    TestDataFillerConfig m_config;
};

} // namespace initial_data_filler_impl
