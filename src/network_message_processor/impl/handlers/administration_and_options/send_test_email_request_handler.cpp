/*
 * Sends one test mail over SMTP with the stored server options and answers asynchronously. start
 * builds the client configuration and the message, connects the client's finished signal and arms
 * a timeout. Whichever comes first (the signal, a refused send or the timeout) calls answer, which
 * finalizes the request once and ignores later calls.
 */
#include "network_message_processor/impl/handlers/administration_and_options/send_test_email_request_handler.h"

#include "client_server_protocol/administration_and_options/send_test_email_response.h"
#include "email_kit/email_address.h"
#include "email_kit/mail_message.h"
#include "email_kit/smtp_client.h"
#include "email_kit/smtp_client_config.h"
#include "email_kit/smtp_client_error.h"
#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"

#include <QtCore/QTimer>

namespace network_message_processor_impl {

void SendTestEmailRequestHandler::start()
{
    // The options are read once per request, so options stored while the exchange runs do not
    // affect this mail.
    const SmtpServerOptions options = server()->engine()->serverPropertyEngine()->smtpServerOptions();
    // Encrypted whatever the unencrypted-connection option says: TLS from the
    // first byte, or STARTTLS before the password and the mail go out.
    const SmtpClientConfig config = options.useSmtpsProtocol()
        ? SmtpClientConfig(SmtpClientConfig::Smtps, options.smtpServerHost(), options.smtpServerPort(),
                           options.userName(), options.password(), false)
        : SmtpClientConfig(options.smtpServerHost(), options.smtpServerPort(), options.userName(), options.password());
    const QString &recipient = m_request.recipientEmailAddress();
    // The recipient's address also serves as its display name.
    const MailMessage mail(EmailAddress(options.senderEmail(), options.senderDisplayName()),
                           {EmailAddress(recipient, recipient)}, QStringLiteral("Test Email from Kestro server"),
                           QStringLiteral("If you receive this message, it means that SMTP for Kestro server settings "
                                          "are correct."),
                           0);

    SmtpClient *client = SmtpClient::create(config, QString(), this);
    connect(client, &SmtpClient::mailMessageSendingFinished, this, [this](const QByteArray &, SmtpClientError error) {
        answer(error == SmtpClientError::NoError ? QString() : error.errorText());
    });
    // When send refuses, no finished signal is awaited, and the request is answered at once
    // instead of after the timeout.
    if (!client->send(mail, QByteArray())) {
        answer(QStringLiteral("SmtpClient::send failed"));
        return;
    }
    // Armed only after a successful send. If it fires after the SMTP answer, m_isAnswered turns it
    // into a no-op.
    QTimer::singleShot(kTimeoutMs, this, [this] { answer(QStringLiteral("SMTP server did not answer in time")); });
}

void SendTestEmailRequestHandler::answer(const QString &errorText)
{
    if (m_isAnswered) {
        return;
    }
    m_isAnswered = true;
    finalize(new client_server_protocol::SendTestEmailResponse(m_request.requestId(), errorText));
}

} // namespace network_message_processor_impl
