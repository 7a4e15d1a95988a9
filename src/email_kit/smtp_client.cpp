/*
 * The factory returns a new SmtpClientImpl, owned by the parent, as an SmtpClient.
 */
#include "email_kit/smtp_client.h"

#include "email_kit/impl/smtp_client_impl.h"

SmtpClient *SmtpClient::create(const SmtpClientConfig &config, const QString &sessionName, QObject *parent)
{
    return new email_kit_impl::SmtpClientImpl(config, sessionName, parent);
}
