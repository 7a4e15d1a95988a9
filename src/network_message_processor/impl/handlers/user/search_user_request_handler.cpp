#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/user/search_user_response.h"
#include "engine/engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/user_set_for_requester.h"

namespace network_message_processor_impl {

// Finds at most five users whose user name (or else display name) contains the
// phrase, earliest match first; hashes and, without the personal-details
// permission, other users' details are removed.
client_server_protocol::Response *SearchUserRequestHandler::handle()
{
    static constexpr int kMaxFoundUsers = 5;
    Engine *engine = server()->engine();
    UserSet users = UserSet::searchUsers(engine->userEngine()->selectAllUsers(), m_request.searchPhrase(),
                                         kMaxFoundUsers);
    UserSetForRequester::strip(&users, userId(), engine);
    return new client_server_protocol::SearchUserResponse(m_request.requestId(), users.users());
}

} // namespace network_message_processor_impl
