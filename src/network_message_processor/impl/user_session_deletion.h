#pragma once

class UserSession;

namespace network_message_processor_impl {

// Ends a session once the current pass has committed (a zero-delay timer, then
// deleteLater) and marks it at once, so that until then nobody hands it out
// again: a mobile login that would reuse it makes a new session instead.
void scheduleUserSessionDeletion(UserSession *userSession);
// True after scheduleUserSessionDeletion for this session.
bool isUserSessionDeletionScheduled(const UserSession *userSession);

} // namespace network_message_processor_impl
