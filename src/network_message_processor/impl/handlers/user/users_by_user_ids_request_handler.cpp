#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/user/users_by_user_ids_response.h"
#include "engine/engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/frame_fitted_answer.h"
#include "permission_watchers/administration/user_set_for_requester.h"

namespace network_message_processor_impl {

// Answers the existing users of the ids, without password hashes; without the
// personal-details permission the requester sees only his own details.
client_server_protocol::Response *UsersByUserIdsRequestHandler::handle()
{
    Engine *engine = server()->engine();
    UserSet users = engine->userEngine()->selectUsersByUserIds(m_request.userIds());
    UserSetForRequester::strip(&users, userId(), engine);
    const auto build = [this, &users](qsizetype count) -> client_server_protocol::Response * {
        return new client_server_protocol::UsersByUserIdsResponse(
            m_request.requestId(), count >= users.users().size() ? users : UserSet(users.users().first(count)));
    };
    // The lowest ids travel first; the client asks again for the ones it lacks.
    return FrameFittedAnswer::build(*this, users.users().size(), build);
}

} // namespace network_message_processor_impl
