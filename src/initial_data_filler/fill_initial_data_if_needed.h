#pragma once

#include <QtCore/QString>

class KestroServer;

namespace initial_data_filler_impl {

// The last step of start-up: gives a database that has never held a user its
// first data, and leaves any other database alone (a single user, whatever its
// status, is enough; nothing is logged then). The server's attachment file
// storage is made first, so that it follows the engine's events before
// anything is written.
//
// Without a test-data configuration it writes the built-in data of
// InitialDataFiller synchronously, within the calling event-loop turn. With a
// configuration path it starts the test data filler instead, which reads the
// configuration now (a missing or broken one ends the process with exit code
// 1) and writes its data over many later event-loop turns.
//
// Main thread only. A StorageException of the storage is not caught here.
// True when the test-data configuration file exists and reads as JSON;
// otherwise logs why at critical level, as the filler would ("Test data filler
// config not found:" with the file's absolute path, "Cannot read config
// file:", "Json parse error: "). For the start-up, to refuse a configuration
// before it creates anything.
bool isTestDataFillerConfigUsable(const QString &configPath);

void fillInitialDataIfNeeded(const QString &testDataFillerConfig, bool isCloudModeEnabled, KestroServer *server);

} // namespace initial_data_filler_impl
