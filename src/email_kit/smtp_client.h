#pragma once

#include "email_kit/mail_message.h"
#include "email_kit/smtp_client_config.h"
#include "email_kit/smtp_client_error.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>

// Sends mail through one SMTP server. The client keeps one session open for
// as long as it lives (reconnecting 5 s after a lost connection), queues the
// mails given to send() and transfers them one at a time, in order.
//
//   SmtpClient *client = SmtpClient::create(config, QString(), this);
//   connect(client, &SmtpClient::mailMessageSendingFinished, this, &Handler::onMailSent);
//   client->send(mail, tag);
//
// Every accepted mail gets exactly one mailMessageSendingFinished, except a
// mail still queued when the client is destroyed: with a non-empty session
// name it is saved to "<session name>.mail.backup" and sent by the next client
// of that name; with an empty one it is dropped. After an authentication,
// encryption or time-out failure the session is not retried: the queued mails
// finish with the error and later mails stay queued without a signal.
//
// Lives in the thread of its parent; not thread-safe.
class SmtpClient : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    static SmtpClient *create(const SmtpClientConfig &config, const QString &sessionName, QObject *parent);

    virtual const SmtpClientConfig &config() const = 0;
    virtual const QString &sessionName() const = 0;
    // Queues the mail and returns true. Returns false with a log, queuing
    // nothing, for a null mail or configuration, a mail without recipients,
    // or an address that could inject into an SMTP command (control
    // characters, white space, "<" or ">").
    virtual bool send(const MailMessage &mailMessage, const QByteArray &mailTag) = 0;

signals:
    void mailMessageSendingFinished(const QByteArray &mailTag, SmtpClientError error);
};
