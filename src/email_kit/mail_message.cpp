/*
 * Builds a mail message and renders it for logs. A constructed message is non-null even with no
 * recipients or an empty body; SmtpClient::send checks those.
 */
#include "email_kit/mail_message.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"

#include <QtCore/QStringList>

MailMessage::MailMessage(const EmailAddress &from, const QList<EmailAddress> &to, const QString &subject,
                         const QString &body, int contentType)
    : m_isNull(false)
    , m_from(from)
    , m_to(to)
    , m_subject(subject)
    , m_body(body)
    , m_contentType(contentType)
{
}

void MailMessage::addAttachment(const MailAttachment &attachment)
{
    // Appended in order, null attachments included.
    m_attachments.append(attachment);
}

QString MailMessage::toString() const
{
    QStringList recipients;
    // Recipients and attachments are joined inside braces through their own toString; for example
    // two addresses give "{a, b}".
    for (const EmailAddress &address : m_to)
        recipients.append(address.toString());
    QStringList attachments;
    for (const MailAttachment &attachment : m_attachments)
        attachments.append(attachment.toString());
    DebugStringBuilder builder(QStringLiteral("MailMessage"));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_from"), m_from.toString());
    builder.add(QStringLiteral("m_to"), QLatin1Char('{') + recipients.join(QStringLiteral(", ")) + QLatin1Char('}'));
    builder.add(QStringLiteral("m_subject"), m_subject);
    // Only the body's size is printed, which keeps the mail text out of logs.
    builder.add(QStringLiteral("m_body.size"), QString::number(m_body.size()));
    builder.add(QStringLiteral("m_contentType"), QString::number(m_contentType));
    builder.add(QStringLiteral("m_attachments"),
                QLatin1Char('{') + attachments.join(QStringLiteral(", ")) + QLatin1Char('}'));
    return builder.toString();
}
