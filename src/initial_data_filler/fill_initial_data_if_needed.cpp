#include "initial_data_filler/fill_initial_data_if_needed.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "engine/engine.h"
#include "engine/user_engine.h"
#include "initial_data_filler/impl/initial_data_filler.h"
#include "initial_data_filler/impl/initial_test_data_filler.h"
#include "initial_data_filler/impl/test_data_filler_context.h"
#include "initial_data_filler/test_data_filler_config.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/user/user_set.h"

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>

namespace initial_data_filler_impl {

bool isTestDataFillerConfigUsable(const QString &configPath)
{
    const QFileInfo configFile(configPath);
    if (!configFile.exists()) {
        qCritical() << "Test data filler config not found:" << configFile.absoluteFilePath();
        return false;
    }
    TestDataFillerConfig config;
    return TestDataFillerConfig::read(configFile.absoluteFilePath(), &config);
}

void fillInitialDataIfNeeded(const QString &testDataFillerConfig, bool isCloudModeEnabled, KestroServer *server)
{
    AttachmentFileStorage::instance(server);

    Engine *engine = server->engine();
    if (!engine->userEngine()->selectAllUsers().isEmpty()) {
        return;
    }

    if (testDataFillerConfig.isEmpty()) {
        InitialDataFiller(engine, isCloudModeEnabled).fill();
        // Their passwords are published; an operator must learn of them from
        // the log, not only from the documentation.
        qWarning().noquote() << QStringLiteral(
            "This new database has the built-in accounts admin, bob and alice, with the same passwords on every "
            "installation: change them at once (--change-password --username NAME --password NEW) or suspend them");
        return;
    }

    // Both live as long as the server (the context is its child, the filler
    // the context's); the filler keeps writing after start-up.
    auto *context = new TestDataFillerContext(testDataFillerConfig, server);
    auto *filler = new InitialTestDataFiller(context);
    filler->start();
}

} // namespace initial_data_filler_impl
