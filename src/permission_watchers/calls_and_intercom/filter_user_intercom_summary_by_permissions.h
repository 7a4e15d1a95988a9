#pragma once

#include "persistent_data_entities/intercom/user_intercom_summary.h"

class Engine;

// The summary's user with each of the four room lists reduced to the rooms in
// which that user may do the list's action now (listen, talk, watch video,
// stream video), each list sorted ascending and free of duplicates. A null
// summary gives a null summary. Main thread only, like the engine.
UserIntercomSummary filterUserIntercomSummaryByPermissions(const UserIntercomSummary &summary, Engine *engine);
