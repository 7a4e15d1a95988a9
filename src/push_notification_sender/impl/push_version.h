#pragma once

#include "qtaux/qtaux_core/values/version.h"

namespace push_notification_sender_impl {

// The program's version as the token service is told it; kept equal to the
// application's own version.
inline const Version kKestroVersion(2, 6, 1, 25081917);

} // namespace push_notification_sender_impl
