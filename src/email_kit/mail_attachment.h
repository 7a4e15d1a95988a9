#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// One file attached to a mail. Non-null only when both the data and the file
// name are non-empty; a null attachment is left out of the sent mail.
class MailAttachment
{
public:
    MailAttachment() = default;
    // An empty content type becomes "application/octet-stream".
    MailAttachment(const QByteArray &data, const QString &fileName, const QString &contentType = QString());

    bool isNull() const { return m_isNull; }
    bool operator==(const MailAttachment &other) const = default;
    // The data is printed as its size only.
    QString toString() const;

    bool m_isNull = true;
    QString m_contentType;
    QString m_fileName;
    QByteArray m_data;
};
