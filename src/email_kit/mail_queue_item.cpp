/*
 * Pairs a mail with its caller's tag and prints both for logs.
 */
#include "email_kit/mail_queue_item.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"

MailQueueItem::MailQueueItem(const MailMessage &mailMessage, const QByteArray &mailTag)
    : m_isNull(false)
    , m_mailMessage(mailMessage)
    , m_mailTag(mailTag)
{
}

QString MailQueueItem::toString() const
{
    DebugStringBuilder builder(QStringLiteral("MailQueueItem"));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_mailMessage"), m_mailMessage.toString());
    // The tag is arbitrary bytes, so it is printed in hex; for example the bytes 0x01 0xFF give
    // "01ff".
    builder.add(QStringLiteral("m_mailTag"), QString::fromLatin1(m_mailTag.toHex()));
    return builder.toString();
}
