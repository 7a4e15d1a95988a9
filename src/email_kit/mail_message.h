#pragma once

#include "email_kit/email_address.h"
#include "email_kit/mail_attachment.h"

#include <QtCore/QList>
#include <QtCore/QString>

// One mail: sender, recipients in order, subject, body and attachments. The
// default value is null and refused by SmtpClient::send.
class MailMessage
{
public:
    enum ContentType : int {
        PlainText = 0,
        // Any value other than Html is sent as plain text.
        Html = 1,
    };

    MailMessage() = default;
    MailMessage(const EmailAddress &from, const QList<EmailAddress> &to, const QString &subject,
                const QString &body, int contentType);

    void addAttachment(const MailAttachment &attachment);

    bool isNull() const { return m_isNull; }
    bool operator==(const MailMessage &other) const = default;
    QString toString() const;

    bool m_isNull = true;
    EmailAddress m_from;
    QList<EmailAddress> m_to;
    QString m_subject;
    QString m_body;
    int m_contentType = PlainText;
    QList<MailAttachment> m_attachments;
};
