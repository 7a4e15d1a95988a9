#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/user/is_user_name_available_response.h"
#include "engine/engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/user/user.h"
#include "qtaux/qtaux_core/input_validators/user_name_input_validator.h"

namespace network_message_processor_impl {

// True for a name that the user-name rules accept and no user holds (exact
// text). Answered before and after login alike.
client_server_protocol::Response *IsUserNameAvailableRequestHandler::handle()
{
    const bool isAvailable = UserNameInputValidator().validate(m_request.userName()).isValid()
                             && server()->engine()->userEngine()->findUserByUserName(m_request.userName()).isNull();
    return new client_server_protocol::IsUserNameAvailableResponse(m_request.requestId(), isAvailable);
}

} // namespace network_message_processor_impl
