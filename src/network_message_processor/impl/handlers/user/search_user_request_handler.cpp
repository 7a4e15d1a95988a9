#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/user/search_user_response.h"
#include "engine/engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "permission_watchers/administration/user_set_for_requester.h"

namespace network_message_processor_impl {

// Finds at most five users whose user name (or else display name) contains the
// phrase, earliest match first. The users are stripped before the search
// (hashes and, without the personal-details permission, other users'
// details), so that a hidden name neither shows nor matches.
client_server_protocol::Response *SearchUserRequestHandler::handle()
{
    static constexpr int kMaxFoundUsers = 5;
    Engine *engine = server()->engine();
    UserSet visibleUsers = engine->userEngine()->selectAllUsers();
    UserSetForRequester::strip(&visibleUsers, userId(), engine);
    const UserSet users = UserSet::searchUsers(visibleUsers, m_request.searchPhrase(), kMaxFoundUsers);
    return new client_server_protocol::SearchUserResponse(m_request.requestId(), users.users());
}

} // namespace network_message_processor_impl
