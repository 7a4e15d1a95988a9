#pragma once

#include "permission_watchers/permission.h"

#include <utility>

namespace network_message_processor_impl {

// The decision of one permission watcher, built for the call and gone after
// it: the subject, the requester and the engine as the watcher takes them.
template<typename Watcher, typename... Args>
Permission watchedPermission(Args &&...args)
{
    return Watcher(std::forward<Args>(args)..., nullptr).permission();
}

} // namespace network_message_processor_impl
