/*
 * Loads the filler's configuration at construction and gives the populators the engine through the
 * server. The config file's absolute folder is kept as the base directory.
 */
#include "initial_data_filler/impl/test_data_filler_context.h"

#include "initial_data_filler/impl/end_process.h"
#include "kestro_server_core/kestro_server.h"

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>

namespace initial_data_filler_impl {

TestDataFillerContext::TestDataFillerContext(const QString &configPath, KestroServer *server)
    : QObject(server)
    , m_server(server)
{
    const QFileInfo configFile(configPath);
    if (!configFile.exists()) {
        qCritical() << "Test data filler config not found:" << configFile.absoluteFilePath();
        // The header states this ends the process with exit code 1, so the lines below run only
        // for an existing file.
        endProcessWithExitCodeOne();
    }
    m_baseDir = configFile.absoluteDir();
    // Read from the absolute path, so it does not depend on the working directory.
    m_config = TestDataFillerConfig::fromJsonConfigFile(configFile.absoluteFilePath());
}

Engine *TestDataFillerContext::engine() const
{
    // Asked of the server on each call, not cached.
    return m_server->engine();
}

} // namespace initial_data_filler_impl
