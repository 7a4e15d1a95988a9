#include "network_message_processor/src/impl/request_handler_declarations.h"

#include "client_server_protocol/src/is_user_name_available_response.h"
#include "engine/src/engine.h"
#include "engine/src/user_engine.h"
#include "kestro_server_core/src/kestro_server.h"
#include "persistent_data_entities/src/user/user.h"
#include "qtaux/qtaux_core/src/input_validators/user_name_input_validator.h"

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
