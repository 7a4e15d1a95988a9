/*
 * Builds one mail attachment and prints it for logs; the constructor leaves the value null unless
 * both the data and the file name are present.
 */
#include "email_kit/mail_attachment.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"

MailAttachment::MailAttachment(const QByteArray &data, const QString &fileName, const QString &contentType)
{
    if (data.isEmpty() || fileName.isEmpty())
        return;
    m_isNull = false;
    m_data = data;
    m_fileName = fileName;
    m_contentType = contentType.isEmpty() ? QStringLiteral("application/octet-stream") : contentType;
}

QString MailAttachment::toString() const
{
    DebugStringBuilder builder(QStringLiteral("MailAttachment"));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_contentType"), m_contentType);
    builder.add(QStringLiteral("m_fileName"), m_fileName);
    builder.add(QStringLiteral("m_data.size"), QString::number(m_data.size()));
    return builder.toString();
}
