#pragma once

#include "email_kit/mail_queue_item.h"

#include <QtCore/QList>
#include <QtCore/QString>

class ArgList;

namespace email_kit_impl {

// The file "<session name>.mail.backup" (relative names resolve against the
// current directory) that keeps a client's unsent mails across restarts. Its
// bytes are one ArgList with one nested list per mail, in queue order: sender
// address, sender name, recipients (a list of address/name lists), subject,
// body, content type (Int8), attachments (a list of content type / file name /
// data lists). Tags, null flags and the configuration are not stored.
//
// Failures are logged and never thrown; an empty session name means no file.
class MailBackup
{
public:
    static QString filePath(const QString &sessionName);

    // Replaces the file with the queue; writes nothing for an empty queue or
    // session name.
    static void saveMailBackup(const QString &sessionName, const QList<MailQueueItem> &queue);
    // The saved mails with empty tags, removing the file. A file that does not
    // parse gives an empty queue and stays for inspection; a file that cannot
    // be removed gives an empty queue, so no mail goes out twice.
    static QList<MailQueueItem> loadMailBackup(const QString &sessionName);

    static ArgList toArgList(const QList<MailQueueItem> &queue);
    // False, leaving *queue untouched, at the first element that does not fit.
    [[nodiscard]] static bool fromArgList(const ArgList &list, QList<MailQueueItem> *queue);
};

} // namespace email_kit_impl
