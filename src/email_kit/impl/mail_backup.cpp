/*
 * Turns a mail queue into nested ArgLists and back, and keeps those bytes in a file per session.
 * saveMailBackup serializes with toArgList and writes the file. loadMailBackup reads the file,
 * parses it with ArgList::fromByteArray and fromArgList, and removes it only after a successful
 * parse. The readers in the anonymous namespace read fields by fixed index, so their order must
 * match toArgList exactly; they fill locals and write their output only once every field has been
 * read.
 */
#include "email_kit/impl/mail_backup.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>

namespace email_kit_impl {

namespace {

// Enough of a damaged file to recognise it in the log.
constexpr qsizetype MailBackupLoggedBytesLimit = 4096;

// An address list is [address, name]; a missing or non-string element fails and leaves *address
// unchanged.
bool mailBackupReadAddress(const ArgList &list, EmailAddress *address)
{
    QString mailbox;
    QString name;
    if (!list.getString(0, &mailbox) || !list.getString(1, &name))
        return false;
    *address = EmailAddress(mailbox, name);
    return true;
}

// Indexes 0 to 6 mirror the append order in toArgList; changing one side without the other makes
// every saved file unreadable.
bool mailBackupReadMail(const ArgList &mailList, MailMessage *mail)
{
    QString fromAddress;
    QString fromName;
    ArgList recipientLists;
    QString subject;
    QString body;
    qint8 contentType = 0;
    ArgList attachmentLists;
    if (!mailList.getString(0, &fromAddress) || !mailList.getString(1, &fromName)
        || !mailList.getArgList(2, &recipientLists) || !mailList.getString(3, &subject)
        || !mailList.getString(4, &body) || !mailList.getInt8(5, &contentType)
        || !mailList.getArgList(6, &attachmentLists))
        return false;

    QList<EmailAddress> recipients;
    for (qsizetype i = 0; i < recipientLists.count(); ++i) {
        ArgList recipientList;
        EmailAddress recipient;
        if (!recipientLists.getArgList(i, &recipientList) || !mailBackupReadAddress(recipientList, &recipient))
            return false;
        recipients.append(recipient);
    }
    // Attachments are added one by one after construction, so a failure on a later attachment
    // still returns false before *mail is assigned.
    MailMessage result(EmailAddress(fromAddress, fromName), recipients, subject, body, contentType);
    for (qsizetype i = 0; i < attachmentLists.count(); ++i) {
        ArgList attachmentList;
        QString attachmentContentType;
        QString fileName;
        QByteArray data;
        if (!attachmentLists.getArgList(i, &attachmentList) || !attachmentList.getString(0, &attachmentContentType)
            || !attachmentList.getString(1, &fileName) || !attachmentList.getByteArray(2, &data))
            return false;
        result.addAttachment(MailAttachment(data, fileName, attachmentContentType));
    }
    *mail = result;
    return true;
}

} // namespace

QString MailBackup::filePath(const QString &sessionName)
{
    return sessionName + QStringLiteral(".mail.backup");
}

ArgList MailBackup::toArgList(const QList<MailQueueItem> &queue)
{
    ArgList result;
    // Only m_mailMessage of each item is written and the tag is dropped, which is why fromArgList
    // rebuilds each item with an empty tag.
    for (const MailQueueItem &item : queue) {
        const MailMessage &mail = item.m_mailMessage;
        ArgList recipients;
        for (const EmailAddress &recipient : mail.m_to) {
            ArgList recipientList;
            recipientList.appendString(recipient.m_address);
            recipientList.appendString(recipient.m_name);
            recipients.appendArgList(recipientList);
        }
        ArgList attachments;
        for (const MailAttachment &attachment : mail.m_attachments) {
            ArgList attachmentList;
            attachmentList.appendString(attachment.m_contentType);
            attachmentList.appendString(attachment.m_fileName);
            attachmentList.appendByteArray(attachment.m_data);
            attachments.appendArgList(attachmentList);
        }
        ArgList mailList;
        mailList.appendString(mail.m_from.m_address);
        mailList.appendString(mail.m_from.m_name);
        mailList.appendArgList(recipients);
        mailList.appendString(mail.m_subject);
        mailList.appendString(mail.m_body);
        mailList.appendInt8(static_cast<qint8>(mail.m_contentType));
        mailList.appendArgList(attachments);
        result.appendArgList(mailList);
    }
    return result;
}

bool MailBackup::fromArgList(const ArgList &list, QList<MailQueueItem> *queue)
{
    QList<MailQueueItem> result;
    // One bad mail rejects the whole list: ten mails with a broken sixth give false, not five
    // mails.
    for (qsizetype i = 0; i < list.count(); ++i) {
        ArgList mailList;
        MailMessage mail;
        if (!list.getArgList(i, &mailList) || !mailBackupReadMail(mailList, &mail))
            return false;
        result.append(MailQueueItem(mail, QByteArray()));
    }
    *queue = result;
    return true;
}

void MailBackup::saveMailBackup(const QString &sessionName, const QList<MailQueueItem> &queue)
{
    // An empty queue returns before the removal step, so an existing file from an earlier run
    // stays in place.
    if (queue.isEmpty() || sessionName.isEmpty())
        return;
    const QString path = filePath(sessionName);
    QFile file(path);
    // The old file is removed first because opening with NewOnly fails when the file already
    // exists.
    if (file.exists() && !file.remove()) {
        qCritical().noquote() << "Failed to remove SMTP backup:" << path;
        return;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        qCritical().noquote() << "Failed to create SMTP backup file:" << path;
        return;
    }
    const QByteArray bytes = toArgList(queue).toByteArray();
    qInfo().noquote() << QStringLiteral("Backupping %1 messages for session: %2").arg(queue.size()).arg(sessionName);
    // A short write or a failed flush is only logged; the file is closed as it was written.
    if (file.write(bytes) != bytes.size() || !file.flush())
        qCritical().noquote() << "Failed to write SMTP backup file:" << path << file.errorString();
    file.close();
}

QList<MailQueueItem> MailBackup::loadMailBackup(const QString &sessionName)
{
    if (sessionName.isEmpty())
        return {};
    const QString path = filePath(sessionName);
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical().noquote() << "Failed to open SMTP backup file:" << path;
        return {};
    }
    const QByteArray bytes = file.readAll();
    file.close();

    ArgList list;
    QList<MailQueueItem> queue;
    // Both a byte-level failure and a structural one land here; only the first
    // MailBackupLoggedBytesLimit bytes are logged, with the full size beside them.
    if (!ArgList::fromByteArray(bytes, &list) || !fromArgList(list, &queue)) {
        qCritical() << "Failed to parse serialized SMTP backup:" << bytes.left(MailBackupLoggedBytesLimit)
                    << "of" << bytes.size() << "bytes in" << path;
        return {};
    }
    // Removing the file before returning the mails means the same file cannot hand them out a
    // second time after a crash.
    if (!file.remove()) {
        qCritical().noquote() << "Failed to remove SMTP backup:" << path;
        return {};
    }
    qInfo().noquote() << QStringLiteral("Restored %1 messages from previous session: %2").arg(queue.size()).arg(sessionName);
    return queue;
}

} // namespace email_kit_impl
