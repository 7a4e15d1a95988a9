#pragma once

// The builders live with the fan-out that uses them.
#include "kestro_server_core/src/push/push_notification_builders.h"
