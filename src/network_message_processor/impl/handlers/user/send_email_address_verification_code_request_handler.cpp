/*
 * Answers a verification-code request asynchronously. start arms a timeout and calls sendCode.
 * sendCode runs the registration checks inside one engine operation, takes a sending permit from
 * the pool, creates the code and hands a mail to an SMTP client. The timeout, an immediate send
 * failure and the client's finish signal all go through answer, and m_isAnswered lets only the
 * first of them finalize.
 */
#include "network_message_processor/impl/handlers/user/send_email_address_verification_code_request_handler.h"

#include "client_server_protocol/user/send_email_address_verification_code_response.h"
#include "email_kit/email_address.h"
#include "email_kit/mail_message.h"
#include "email_kit/smtp_client.h"
#include "email_kit/smtp_client_config.h"
#include "email_kit/smtp_client_error.h"
#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/email_address_verification_data_pool.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"
#include "persistent_data_entities/server_options/user_self_registration_options.h"
#include "persistent_data_entities/user/user.h"
#include "tcp_connection/tcp_connection.h"

#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>

#include <optional>

namespace network_message_processor_impl {

using client_server_protocol::SendEmailAddressVerificationCodeError;

void SendEmailAddressVerificationCodeRequestHandler::start()
{
    // Armed before sendCode, so a send that never reports still gets TimedOut after 15000 ms. The
    // context object this means the timer does nothing once the handler is gone.
    QTimer::singleShot(kTimeoutMs, Qt::CoarseTimer, this,
                       [this] { answer(SendEmailAddressVerificationCodeError::TimedOut); });
    sendCode();
}

void SendEmailAddressVerificationCodeRequestHandler::sendCode()
{
    // Stays empty only when every check passes; the first failing check in the chain below sets
    // it.
    std::optional<SendEmailAddressVerificationCodeError> refusal;
    SmtpServerOptions options;
    // The lambda writes refusal and options by reference, so their values are only meaningful when
    // completed is true.
    const bool completed = runEngineOperation([&] {
        Engine *engine = server()->engine();
        const UserSelfRegistrationOptions registration = engine->serverPropertyEngine()->userSelfRegistrationOptions();
        if (!registration.isUserSelfRegistrationEnabled()) {
            refusal = SendEmailAddressVerificationCodeError::UserSelfRegistrationDisabled;
        } else if (!registration.isEmailVerificationRequired()) {
            refusal = SendEmailAddressVerificationCodeError::EmailAddressVerificationDisabled;
        } else if (!engine->userEngine()->findUserByUserName(m_request.userName()).isNull()) {
            refusal = SendEmailAddressVerificationCodeError::UsernameIsAlreadyInUse;
        } else if (!engine->userEngine()->findUserByEmailAddress(m_request.emailAddress()).isNull()) {
            refusal = SendEmailAddressVerificationCodeError::EmailAddressIsAlreadyInUse;
        } else {
            options = engine->serverPropertyEngine()->smtpServerOptions();
            if (options.isNull()) {
                refusal = SendEmailAddressVerificationCodeError::InvalidSmtpServerOptions;
            }
        }
    });
    // m_isAnswered is set by hand because answerStorageFailure bypasses answer; without it, the
    // pending timer would later answer TimedOut as a second response.
    if (!completed) {
        m_isAnswered = true;
        answerStorageFailure();
        return;
    }
    if (refusal) {
        answer(*refusal);
        return;
    }

    // The permit is taken before a code is created, so a refused sender makes no new code.
    EmailAddressVerificationDataPool *pool = EmailAddressVerificationDataPool::instance(server());
    const TcpConnection *connection = tcpConnection();
    // Without a TCP connection, a null QHostAddress is passed as the peer.
    const QString limitText =
        pool->takeSendingPermit(m_request.emailAddress(), connection ? connection->peerAddress() : QHostAddress());
    // Non-empty text means the pool refused; that text goes to the client as the error string.
    if (!limitText.isEmpty()) {
        answer(SendEmailAddressVerificationCodeError::EmailSendingError, limitText);
        return;
    }
    const EmailAddressVerificationData data =
        pool->createVerificationData(m_request.userName(), m_request.emailAddress());

    // An empty stored display name falls back to a fixed sender name.
    const QString senderName =
        options.senderDisplayName().isEmpty() ? QStringLiteral("Kestro Server") : options.senderDisplayName();
    const MailMessage mail(EmailAddress(options.senderEmail(), senderName),
                           {EmailAddress(m_request.emailAddress(), m_request.userName())},
                           QStringLiteral("Email Address Verification Code"),
                           QStringLiteral("Your verification code is: ") + data.verificationCode(), 0);
    // Encrypted whatever the unencrypted-connection option says: TLS from the
    // first byte, or STARTTLS before the password and the mail go out.
    const SmtpClientConfig config = options.useSmtpsProtocol()
        ? SmtpClientConfig(SmtpClientConfig::Smtps, options.smtpServerHost(), options.smtpServerPort(),
                           options.userName(), options.password(), false)
        : SmtpClientConfig(options.smtpServerHost(), options.smtpServerPort(), options.userName(), options.password());
    // The client is parented to the handler, so deleting the handler also deletes the client.
    SmtpClient *client = SmtpClient::create(config, QString(), this);
    // Connected before send, so a result emitted during send itself is still caught. The error
    // number is reported as its raw value.
    connect(client, &SmtpClient::mailMessageSendingFinished, this, [this](const QByteArray &, SmtpClientError error) {
        if (error == SmtpClientError::NoError) {
            answer(SendEmailAddressVerificationCodeError::NoError);
        } else {
            answer(SendEmailAddressVerificationCodeError::EmailSendingError,
                   QStringLiteral("SmtpClient::ErrorCode: ") + QString::number(error.value()));
        }
    });
    // A false return means the mail was never handed over. If the finish signal also fires, the
    // guard in answer drops the second result.
    if (!client->send(mail, QByteArray())) {
        answer(SendEmailAddressVerificationCodeError::EmailSendingError,
               QStringLiteral("The verification code cannot be mailed to this email address"));
    }
}

void SendEmailAddressVerificationCodeRequestHandler::answer(SendEmailAddressVerificationCodeError error,
                                                            const QString &errorString)
{
    // Whichever of the timeout, the SMTP result or an immediate failure comes first wins; every
    // later call returns here.
    if (m_isAnswered) {
        return;
    }
    m_isAnswered = true;
    // The flag is set before finalize, so a call made re-entrantly during finalize cannot answer
    // twice.
    finalize(new client_server_protocol::SendEmailAddressVerificationCodeResponse(m_request.requestId(), error,
                                                                                  errorString));
}

} // namespace network_message_processor_impl
