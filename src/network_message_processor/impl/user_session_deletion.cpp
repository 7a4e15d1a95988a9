#include "network_message_processor/impl/user_session_deletion.h"

#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"

namespace network_message_processor_impl {

void scheduleUserSessionDeletion(UserSession *userSession)
{
    // Ended now, so that no request read after this one (in the same write or
    // on another connection) is served for it; its connections close a moment
    // later, so the answers held until the pass's commit reach them first.
    userSession->server()->userSessionPool()->endUserSession(userSession,
                                                             UserSessionPool::kEndedUserSessionCloseDelayMillis);
}

bool isUserSessionDeletionScheduled(const UserSession *userSession)
{
    return userSession->isEnded();
}

} // namespace network_message_processor_impl
