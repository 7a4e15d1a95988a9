#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SEND_TEST_EMAIL_RESPONSE_FIELDS(F) \
    F(errorText, String)

namespace client_server_protocol {

// The answer to SendTestEmailRequest: an empty error text when the test mail
// went out, else why it did not. The outcome travels in the text alone: no
// ResponseError travels, and a read message holds NoError.
//
// Arguments: Int32 request id, String error text.
class SendTestEmailResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SendTestEmailResponse, Response,
                                          CLIENT_SERVER_PROTOCOL_SEND_TEST_EMAIL_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
