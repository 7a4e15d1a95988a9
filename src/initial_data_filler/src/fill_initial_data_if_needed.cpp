#include "initial_data_filler/src/fill_initial_data_if_needed.h"

#include "engine/src/engine.h"
#include "engine/src/user_engine.h"
#include "initial_data_filler/src/impl/initial_data_filler.h"
#include "persistent_data_entities/src/user/user_set.h"

#include <QtCore/QDebug>

namespace initial_data_filler_impl {

void fillInitialDataIfNeeded(const QString &testDataFillerConfig, bool isCloudModeEnabled, Engine *engine)
{
    // The server's attachment file storage must exist, and follow the engine's
    // events, before anything is written: it is made here once the server
    // object takes the engine's place as this function's argument.

    if (!engine->userEngine()->selectAllUsers().isEmpty()) {
        return;
    }

    if (testDataFillerConfig.isEmpty()) {
        InitialDataFiller(engine, isCloudModeEnabled).fill();
        return;
    }

    // The test data filler starts here, on its configuration, and keeps
    // writing after start-up. It is not part of this build: the database stays
    // empty rather than receiving the built-in data.
    qWarning().noquote() << "The test data filler is not available; the database is left empty. Configuration:"
                         << testDataFillerConfig;
}

} // namespace initial_data_filler_impl
