#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/user/check_email_address_verification_code_response.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/email_address_verification_data_pool.h"

namespace network_message_processor_impl {

// True when the pending code of the user name was made for this address and
// equals the code sent (exact texts). The code stays pending.
client_server_protocol::Response *CheckEmailAddressVerificationCodeRequestHandler::handle()
{
    const EmailAddressVerificationData pending =
        EmailAddressVerificationDataPool::instance(server())->findByUserName(m_request.userName());
    const bool isValid = pending.matches(m_request.userName(), m_request.emailAddress(), m_request.verificationCode());
    return new client_server_protocol::CheckEmailAddressVerificationCodeResponse(m_request.requestId(), isValid);
}

} // namespace network_message_processor_impl
