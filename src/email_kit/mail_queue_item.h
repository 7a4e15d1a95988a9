#pragma once

#include "email_kit/mail_message.h"

#include <QtCore/QByteArray>

// A mail waiting in a client's queue with the caller's tag. The default value
// is the null item, which marks that no mail is in transfer.
class MailQueueItem
{
public:
    MailQueueItem() = default;
    MailQueueItem(const MailMessage &mailMessage, const QByteArray &mailTag);

    bool isNull() const { return m_isNull; }
    bool operator==(const MailQueueItem &other) const = default;
    QString toString() const;

    bool m_isNull = true;
    MailMessage m_mailMessage;
    // Returned unchanged in SmtpClient::mailMessageSendingFinished.
    QByteArray m_mailTag;
};
