#pragma once

class UserSession;

namespace network_message_processor_impl {

// Ends a session at once (UserSessionPool::endUserSession): no lookup finds it
// any more, so nobody hands it out again and no request of it is served; it
// is deleted, closing its connections, a moment later.
void scheduleUserSessionDeletion(UserSession *userSession);
// True once the session has ended, whichever way.
bool isUserSessionDeletionScheduled(const UserSession *userSession);

} // namespace network_message_processor_impl
