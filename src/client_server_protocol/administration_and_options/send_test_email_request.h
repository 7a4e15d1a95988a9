#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SEND_TEST_EMAIL_REQUEST_FIELDS(F) \
    F(recipientEmailAddress, String)

namespace client_server_protocol {

// An administrator has a test mail sent through the stored outgoing-mail
// settings. Answered by SendTestEmailResponse.
//
// Arguments: Int32 request id, String recipient address.
class SendTestEmailRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SendTestEmailRequest, RequestWithoutNullInText,
                                          CLIENT_SERVER_PROTOCOL_SEND_TEST_EMAIL_REQUEST_FIELDS)
};

} // namespace client_server_protocol
