/*
 * Defines SendEmailAddressVerificationCodeRequest's generated members as a Request from the same
 * field list its header declares.
 */
#include "client_server_protocol/user/send_email_address_verification_code_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SendEmailAddressVerificationCodeRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_SEND_EMAIL_ADDRESS_VERIFICATION_CODE_REQUEST_FIELDS)

} // namespace client_server_protocol
