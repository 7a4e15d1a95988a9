#pragma once

#include <QtCore/QString>

class Engine;

namespace initial_data_filler_impl {

// The last step of start-up: gives a database that has never held a user its
// first data, and leaves any other database alone (a single user, whatever its
// status, is enough; nothing is logged then).
//
// Without a test-data configuration it writes the built-in data of
// InitialDataFiller synchronously, within the calling event-loop turn. With a
// configuration path the built-in data is not written; the test data filler
// takes its place.
//
// Main thread only. A StorageException of the storage is not caught here.
void fillInitialDataIfNeeded(const QString &testDataFillerConfig, bool isCloudModeEnabled, Engine *engine);

} // namespace initial_data_filler_impl
