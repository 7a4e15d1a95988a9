/*
 * Defines CheckEmailAddressVerificationCodeResponse's generated members as a plain Response,
 * matching its header's argument list, which has no error element.
 */
#include "client_server_protocol/user/check_email_address_verification_code_response.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(CheckEmailAddressVerificationCodeResponse, Response,
                                      CLIENT_SERVER_PROTOCOL_CHECK_EMAIL_ADDRESS_VERIFICATION_CODE_RESPONSE_FIELDS)

} // namespace client_server_protocol
