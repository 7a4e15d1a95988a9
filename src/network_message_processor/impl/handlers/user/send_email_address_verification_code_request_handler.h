#pragma once

#include "client_server_protocol/user/send_email_address_verification_code_error.h"
#include "client_server_protocol/user/send_email_address_verification_code_request.h"
#include "network_message_processor/impl/typed_request_handler.h"

#include <QtCore/QString>

namespace network_message_processor_impl {

// Mails a new verification code for a self-registration (the address's
// earlier code and the name's are replaced). Refused before any mail, in this
// order: self-registration disabled, verification not required, the name or
// the address taken by a user, unreadable SMTP options, and too many codes
// (EmailSendingError saying so; see EmailAddressVerificationDataPool).
//
// Sends through the stored SMTP options as they are (mode, encryption
// requirement, credentials). Answers once: NoError when the mail server took
// the mail, EmailSendingError "SmtpClient::ErrorCode: <n>" when it did not,
// TimedOut when no outcome came within kTimeoutMs. The handler owns its SMTP
// client; a mail still unsent dies with it.
class SendEmailAddressVerificationCodeRequestHandler
    : public TypedRequestHandler<client_server_protocol::SendEmailAddressVerificationCodeRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    static constexpr int kTimeoutMs = 15000;

    void start() override;

private:
    void sendCode();
    void answer(client_server_protocol::SendEmailAddressVerificationCodeError error,
                const QString &errorString = QString());

    bool m_isAnswered = false;
};

} // namespace network_message_processor_impl
