#pragma once

#include "email_kit/mail_queue_item.h"
#include "email_kit/smtp_client.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

namespace email_kit_impl {

class SmtpMailSender;
class SmtpSocket;

// The queue of an SmtpClient: one SmtpSocket for the session, one
// SmtpMailSender per mail in transfer. A mail in transfer when the connection
// drops goes back to the front of the queue and is sent again from MAIL FROM
// after the reconnection.
class SmtpClientImpl : public SmtpClient
{
    Q_OBJECT

public:
    SmtpClientImpl(const SmtpClientConfig &config, const QString &sessionName, QObject *parent);
    // Saves the queued mails (not the one in transfer) to the backup file and
    // ends the session.
    ~SmtpClientImpl() override;

    const SmtpClientConfig &config() const override { return m_config; }
    const QString &sessionName() const override { return m_sessionName; }
    bool send(const MailMessage &mailMessage, const QByteArray &mailTag) override;

    SmtpSocket *smtpSocket() const { return m_smtpSocket; }
    qsizetype queuedCount() const { return m_queue.size(); }

    // Why an address may not go into MAIL FROM or RCPT TO: a control
    // character, white space, "<" or ">"; an empty text when it may.
    static QString addressProblem(const QString &address);

private slots:
    void onSmtpSocketStateChanged();
    void onSmtpMailSenderStateChanged();

private:
    void sendNextMailMessage();
    void discardMailSender();
    bool isMailMessageSendable(const MailMessage &mailMessage) const;

    SmtpClientConfig m_config;
    QString m_sessionName;
    QList<MailQueueItem> m_queue;
    MailQueueItem m_currentItem;
    SmtpSocket *m_smtpSocket = nullptr;
    QPointer<SmtpMailSender> m_mailSender;
};

} // namespace email_kit_impl
