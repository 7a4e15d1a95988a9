#pragma once

#include "client_server_protocol/administration_and_options/send_test_email_request.h"
#include "network_message_processor/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Sends a test mail through the stored SMTP options (mode, encryption
// requirement and credentials as stored) and answers after the SMTP exchange:
// an empty text on delivery, else the client's error text. Answers once, also
// when the SMTP client stays silent (after kTimeoutMs). The handler owns its
// SMTP client; unsent mail dies with it.
class SendTestEmailRequestHandler : public TypedRequestHandler<client_server_protocol::SendTestEmailRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    static constexpr int kTimeoutMs = 120000;

    void start() override;

private:
    void answer(const QString &errorText);

    bool m_isAnswered = false;
};

} // namespace network_message_processor_impl
