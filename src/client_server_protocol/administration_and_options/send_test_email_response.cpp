/*
 * Defines SendTestEmailResponse's members from its field list, whose single field is the error
 * text.
 */
#include "client_server_protocol/administration_and_options/send_test_email_response.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SendTestEmailResponse, Response,
                                      CLIENT_SERVER_PROTOCOL_SEND_TEST_EMAIL_RESPONSE_FIELDS)

} // namespace client_server_protocol
