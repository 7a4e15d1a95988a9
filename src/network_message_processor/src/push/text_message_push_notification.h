#pragma once

// The record lives with the fan-out that builds it.
#include "kestro_server_core/src/push/text_message_push_notification.h"
