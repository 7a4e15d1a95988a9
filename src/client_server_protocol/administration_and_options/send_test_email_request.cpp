/*
 * Defines SendTestEmailRequest's members from its field list, whose single field is the recipient
 * address.
 */
#include "client_server_protocol/administration_and_options/send_test_email_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SendTestEmailRequest, RequestWithoutNullInText,
                                      CLIENT_SERVER_PROTOCOL_SEND_TEST_EMAIL_REQUEST_FIELDS)

} // namespace client_server_protocol
