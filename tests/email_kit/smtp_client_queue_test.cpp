/*
 * Drives the SMTP client against a local test server that speaks STARTTLS and records each command
 * and DATA payload. The tests check that queued mails go out over one session in order and that a
 * refused recipient fails only its own mail. They also pin the exact bytes of a multipart DATA
 * section and list the addresses send() refuses up front. The remaining tests cover the backup
 * file that a client with a session name writes when destroyed with mails still queued, and reads
 * back when created. Those tests run in a fresh temporary working directory, because the backup
 * file name is relative and built from the session name.
 */
#include "smtp_client_test_support.h"
#include "email_kit_test_printers.h"
#include "smtp_test_server.h"

#include "email_kit/impl/mail_backup.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"

#include "log_capture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

namespace {

SmtpClientConfig queueConfig(quint16 port)
{
    // Points at localhost on the given port with fixed credentials. Tests that must not reach a
    // server pass closedLoopbackPort() instead.
    return SmtpClientConfig(QStringLiteral("localhost"), port, QStringLiteral("user"), QStringLiteral("password"));
}

// Runs the test in an empty directory of its own, so relative backup files land there.
class ScopedCurrentDirectory
{
public:
    ScopedCurrentDirectory()
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(m_directory.path());
    }
    // The destructor body runs before the members are destroyed, so the process leaves the
    // directory before QTemporaryDir removes it.
    ~ScopedCurrentDirectory() { QDir::setCurrent(m_previous); }
    QStringList entries() const
    {
        // Hidden files are listed too, which the empty session name test needs for its
        // ".mail.backup" file.
        return QDir(m_directory.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir m_directory;
    QString m_previous;
};


MailMessage backupMailWithAttachments()
{
    // The sender's name is not plain ASCII and the second recipient has a null name, so the backup
    // must keep both exactly as written.
    MailMessage mail(EmailAddress("first@mail.test", QString::fromUtf8("Fïrst")),
                     {EmailAddress("a@mail.test", "A"), EmailAddress("b@mail.test", QString())}, "Subject one",
                     "Body one", MailMessage::Html);
    // The length is given because the bytes start with a zero, which would otherwise end the C
    // string at once.
    mail.addAttachment(MailAttachment(QByteArray("\0\1\2", 3), "data.bin", "application/x-test"));
    // The backup stores this attachment as null strings and empty bytes, and after the restore it
    // adds no part to the mail.
    mail.addAttachment(MailAttachment("lost", QString(), "text/plain")); // null
    return mail;
}

} // namespace

class SmtpClientQueue : public testing::Test
{
protected:
    // Runs once before the suite's tests, so the client accepts the test server's certificate
    // after STARTTLS.
    static void SetUpTestSuite() { SmtpTestServer::trustTestCa(); }
};

TEST_F(SmtpClientQueue, ThreeMailsGoOverOneSessionInOrderAndARefusedRecipientFailsOnlyItsMail)
{
    LogCapture log;
    // The server refuses RCPT for this one address, so the second mail fails at the recipient step
    // while the session carries on.
    SmtpTestServer server(SmtpTestServer::Tls::StartTls, {"--refuse-rcpt", "refused@mail.test"});
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    SmtpClientPointer client = createSmtpClient(queueConfig(server.port()));
    FinishedMails finished(client.get());

    MailMessage second = makeTestMail("ok@mail.test", "Second");
    second.m_to.append(EmailAddress("refused@mail.test", "No"));
    ASSERT_TRUE(client->send(makeTestMail("one@mail.test", "First"), "tag-1"));
    ASSERT_TRUE(client->send(second, "tag-2"));
    ASSERT_TRUE(client->send(makeTestMail("three@mail.test", "Third"), "tag-3"));
    ASSERT_TRUE(finished.waitForCount(3));
    // Tags come back in send order, and only the mail with the refused recipient reports an error.
    EXPECT_EQ(finished.mails(), (QList<FinishedMail>{{"tag-1", SmtpClientError::NoError},
                                                     {"tag-2", SmtpClientError::SmtpServerError},
                                                     {"tag-3", SmtpClientError::NoError}}));
    EXPECT_TRUE(log.contains(QtInfoMsg, "SMTP Server RECEIPT TO command failed, code: 550"));
    EXPECT_EQ(server.connectionCount(), 1);

    // The four commands before the first MAIL FROM open the session and are skipped. After the
    // refused RCPT the client sends RSET rather than DATA, then starts the third mail on the same
    // connection.
    const QStringList transfer = server.commands().mid(4);
    EXPECT_EQ(transfer, (QStringList{"MAIL FROM: <from@mail.test>", "RCPT TO: <one@mail.test>", "DATA",
                                     "MAIL FROM: <from@mail.test>", "RCPT TO: <ok@mail.test>",
                                     "RCPT TO: <refused@mail.test>", "RSET", "MAIL FROM: <from@mail.test>",
                                     "RCPT TO: <three@mail.test>", "DATA"}));
    const QList<SmtpTestServer::Event> data = server.dataEvents();
    ASSERT_EQ(data.size(), 2);
    // Only two DATA payloads arrive, the first and third mails, told apart by their encoded
    // Subject lines.
    EXPECT_TRUE(data.at(0).content.contains("Subject: =?UTF-8?B?Rmlyc3Q=?=\r\n"));
    EXPECT_TRUE(data.at(1).content.contains("Subject: =?UTF-8?B?VGhpcmQ=?=\r\n"));
}

TEST_F(SmtpClientQueue, DataBytesOnTheWire)
{
    SmtpTestServer server(SmtpTestServer::Tls::StartTls);
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    SmtpClientPointer client = createSmtpClient(queueConfig(server.port()));
    FinishedMails finished(client.get());

    MailMessage mail(EmailAddress("from@mail.test", QString()),
                     {EmailAddress("ann@mail.test", "Ann"), EmailAddress("bob@mail.test", "Bob")},
                     QString::fromUtf8("Grüße"), "first\n.\nlast line", MailMessage::PlainText);
    QByteArray attachment(300, 'x');
    mail.addAttachment(MailAttachment(attachment, "x.txt", "text/plain"));
    // The Date header uses the local zone, and the POSIX TZ value "CET-1" means one hour east of
    // UTC, so the pattern can demand +0100. tzset() makes the C library reread TZ after each
    // change.
    const QByteArray previousZone = qgetenv("TZ");
    qputenv("TZ", "CET-1");
    tzset();
    client->send(mail, "m");
    const bool done = finished.waitForCount(1);
    // The zone is restored before ASSERT_TRUE, which returns early on failure and would otherwise
    // leave TZ changed for later tests.
    qputenv("TZ", previousZone);
    tzset();
    ASSERT_TRUE(done);
    EXPECT_EQ(finished.mails().first().error, SmtpClientError::NoError);

    const QList<SmtpTestServer::Event> data = server.dataEvents();
    ASSERT_EQ(data.size(), 1);
    const QByteArray raw = data.first().raw;
    const QByteArray content = data.first().content;
    // The 32-character hex boundary is captured once, and \1 demands the same value at every part
    // and at the close. The lone "." body line must arrive doubled, and the raw bytes must end
    // with the CRLF "." CRLF terminator.
    const QRegularExpression pattern(
        QStringLiteral("^From: =\\?UTF-8\\?B\\?\\?= <from@mail.test>\r\n"
                       "To: =\\?UTF-8\\?B\\?QW5u\\?= <ann@mail.test>, =\\?UTF-8\\?B\\?Qm9i\\?= <bob@mail.test>\r\n"
                       "Date: (?:Mon|Tue|Wed|Thu|Fri|Sat|Sun), [1-3]?[0-9] [A-Z][a-z]{2} 20[0-9]{2} "
                       "[0-2][0-9]:[0-5][0-9]:[0-5][0-9] \\+0100\r\n"
                       "Subject: =\\?UTF-8\\?B\\?R3LDvMOfZQ==\\?=\r\n"
                       "MIME-Version: 1.0\r\n"
                       "Content-Type: multipart/mixed; boundary=([0-9a-f]{32})\r\n"
                       "Content-Transfer-Encoding: 8bit\r\n\r\n"
                       "--\\1\r\nContent-Disposition: inline\r\n"
                       "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
                       "first\r\n..\r\nlast line\r\n"
                       "--\\1\r\nContent-Disposition: attachment; filename=\"=\\?UTF-8\\?B\\?eC50eHQ=\\?=\"\r\n"
                       "Content-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                       "((?:[A-Za-z0-9+/=]{1,76}\r\n)+)"
                       "--\\1--\r\n"
                       "\\.\r\n$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(raw));
    // Percent-encoding all but the listed characters makes CR, LF and other control bytes visible
    // in the failure output.
    ASSERT_TRUE(match.hasMatch()) << QString::fromLatin1(raw.toPercentEncoding(" =:/;<>\"-,+?@.")).toStdString();
    const QStringList base64Lines = match.captured(2).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(base64Lines.size(), 6); // 400 characters: 5 full lines and one of 20
    EXPECT_EQ(QByteArray::fromBase64(base64Lines.join(QString()).toLatin1()), attachment);

    // The server removes the stuffing again: the body line is "." and nothing is cut short.
    EXPECT_TRUE(content.contains("first\r\n.\r\nlast line\r\n"));
    // The closing boundary must sit at the very end of the content, so nothing after the stuffed
    // line was lost.
    EXPECT_TRUE(content.endsWith("--" + match.captured(1).toLatin1() + "--\r\n"));
}

TEST_F(SmtpClientQueue, SendRefusesMailsThatCannotBeSentSafely)
{
    LogCapture log;
    // No server listens on this port, so any mail that passes the checks would only be queued.
    SmtpClientPointer client = createSmtpClient(queueConfig(closedLoopbackPort()));
    const struct
    {
        const char *name;
        QString from;
        QStringList to;
    } cases[] = {
        {"NoRecipient", "from@mail.test", {}},
        {"CrLfInRecipient", "from@mail.test", {"to@mail.test>\r\nRSET\r\nRCPT TO: <x@mail.test"}},
        {"LfInSender", "from@mail.test\nDATA", {"to@mail.test"}},
        {"SpaceInSender", "from@mail.test SIZE=1", {"to@mail.test"}},
        {"TabInRecipient", "from@mail.test", {"to\t@mail.test"}},
        {"DelInRecipient", "from@mail.test", {"ok@mail.test", QStringLiteral("to\x7f@mail.test")}},
        {"NulInRecipient", "from@mail.test", {QString(QChar(0)) + "to@mail.test"}},
        {"AngleInSender", "from@mail.test>", {"to@mail.test"}},
        {"OpeningAngleInRecipient", "from@mail.test", {"<to@mail.test"}},
    };
    // Each case holds a control character, a space, an angle bracket or no recipient at all.
    // DelInRecipient pairs a good recipient with a bad one, showing that one bad address refuses
    // the whole mail.
    for (const auto &c : cases) {
        QList<EmailAddress> to;
        for (const QString &address : c.to)
            to.append(EmailAddress(address, "Name"));
        log.clear();
        EXPECT_FALSE(client->send(MailMessage(EmailAddress(c.from, "Name"), to, "s", "b", 0), "t")) << c.name;
        // Exactly one warning is expected for each refusal, and the log is cleared before each
        // case so earlier cases cannot satisfy the check.
        EXPECT_EQ(log.entries().size(), 1) << c.name;
        EXPECT_TRUE(log.contains(QtWarningMsg, "Mail")) << c.name;
    }

    log.clear();
    EXPECT_FALSE(client->send(MailMessage(), "t"));
    EXPECT_TRUE(log.contains(QtWarningMsg, "Mail message is null"));
    // A default config is refused with a critical message rather than a warning.
    SmtpClientPointer unconfigured = createSmtpClient(SmtpClientConfig());
    EXPECT_FALSE(unconfigured->send(makeTestMail("to@mail.test"), "t"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, "SMTP config is is null"));

    // Display names may hold anything: they are encoded.
    MailMessage fine(EmailAddress("from@mail.test", "<Odd>\r\nName"), {EmailAddress("to@mail.test", "A B")}, "s", "b",
                     0);
    EXPECT_TRUE(client->send(fine, "t"));
    // Only this mail entered the queue, so none of the refused sends left anything behind. The
    // cast relies on createSmtpClient returning an SmtpClientImpl.
    EXPECT_EQ(static_cast<email_kit_impl::SmtpClientImpl *>(client.get())->queuedCount(), 1);
}

TEST_F(SmtpClientQueue, QueuedMailsSurviveTheClientInItsBackupFile)
{
    ScopedCurrentDirectory directory;
    LogCapture log;
    {
        // Nothing listens: the session keeps retrying and the mails stay queued.
        SmtpClientPointer offline = createSmtpClient(queueConfig(closedLoopbackPort()), "s1");
        // A session name makes the client keep a backup, named after that session, of whatever is
        // still queued when it is destroyed.
        ASSERT_TRUE(offline->send(backupMailWithAttachments(), "one"));
        ASSERT_TRUE(offline->send(makeTestMail("second@mail.test", "Subject two", "Body two"), "two"));
        // Lets the client try and fail to connect before it is destroyed at the end of the block.
        QTest::qWait(200);
    }
    EXPECT_TRUE(log.contains(QtInfoMsg, "Backupping 2 messages for session: s1"));
    ASSERT_EQ(directory.entries(), QStringList{"s1.mail.backup"});

    // The file, element by element.
    ArgList expected;
    {
        ArgList recipients;
        // For each mail the file holds the sender address and name, the recipients as address and
        // name pairs, the subject, the body, a format byte and the attachments. Each attachment
        // gives its content type, then its file name, then its data, and no tag is stored.
        for (const auto &[address, name] : {std::pair{"a@mail.test", "A"}, std::pair{"b@mail.test", ""}}) {
            ArgList recipient;
            recipient.appendString(address);
            recipient.appendString(name);
            recipients.appendArgList(recipient);
        }
        ArgList attachments;
        ArgList attachment;
        attachment.appendString("application/x-test");
        attachment.appendString("data.bin");
        attachment.appendByteArray(QByteArray("\0\1\2", 3));
        attachments.appendArgList(attachment);
        ArgList nullAttachment;
        nullAttachment.appendString(QString());
        nullAttachment.appendString(QString());
        nullAttachment.appendByteArray(QByteArray());
        attachments.appendArgList(nullAttachment);
        ArgList mail;
        mail.appendString("first@mail.test");
        mail.appendString(QString::fromUtf8("Fïrst"));
        mail.appendArgList(recipients);
        mail.appendString("Subject one");
        mail.appendString("Body one");
        // The first mail was built as MailMessage::Html and is written with 1; the second, from
        // makeTestMail, is written with 0.
        mail.appendInt8(1);
        mail.appendArgList(attachments);
        expected.appendArgList(mail);
    }
    {
        ArgList recipients;
        ArgList recipient;
        recipient.appendString("second@mail.test");
        recipient.appendString("Recipient");
        recipients.appendArgList(recipient);
        ArgList mail;
        mail.appendString("from@mail.test");
        mail.appendString("Sender");
        mail.appendArgList(recipients);
        mail.appendString("Subject two");
        mail.appendString("Body two");
        mail.appendInt8(0);
        mail.appendArgList(ArgList());
        expected.appendArgList(mail);
    }
    QFile file("s1.mail.backup");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is compared byte for byte with the hand-built list, so any change to element order
    // or type breaks this test.
    EXPECT_EQ(file.readAll(), expected.toByteArray());
    file.close();

    SmtpTestServer server(SmtpTestServer::Tls::StartTls);
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    log.clear();
    // Creating a client with the same name restores both mails and deletes the file at once,
    // before anything is sent.
    SmtpClientPointer restored = createSmtpClient(queueConfig(server.port()), "s1");
    EXPECT_TRUE(log.contains(QtInfoMsg, "Restored 2 messages from previous session: s1"));
    EXPECT_TRUE(directory.entries().isEmpty());
    FinishedMails finished(restored.get());
    ASSERT_TRUE(finished.waitForCount(2));
    // Tags are not in the backup, so the restored mails finish with empty tags.
    EXPECT_EQ(finished.mails(), (QList<FinishedMail>{{"", SmtpClientError::NoError}, {"", SmtpClientError::NoError}}));
    const QList<SmtpTestServer::Event> data = server.dataEvents();
    ASSERT_EQ(data.size(), 2);
    // The null attachment stayed null: one attachment part in the first mail.
    EXPECT_EQ(data.at(0).content.count("Content-Disposition: attachment;"), 1);
    EXPECT_TRUE(data.at(0).content.contains("Content-Type: text/html; charset=UTF-8"));
    EXPECT_TRUE(data.at(1).content.contains("Body two\r\n"));
    // Each recipient sees one RCPT across all connections, so no mail was sent twice.
    EXPECT_EQ(server.commands().count("RCPT TO: <a@mail.test>"), 1);
    EXPECT_EQ(server.commands().count("RCPT TO: <b@mail.test>"), 1);

    // Gone after sending: nothing is saved again.
    restored.reset();
    // Destroying a client with an empty queue writes no file.
    EXPECT_TRUE(directory.entries().isEmpty());
}

TEST_F(SmtpClientQueue, DamagedBackupStaysAndGivesAnEmptyQueue)
{
    ScopedCurrentDirectory directory;
    const QByteArray damaged = "\x16\xff\xff\xff\x7f garbage";
    {
        QFile file("s2.mail.backup");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    LogCapture log;
    SmtpClientPointer client = createSmtpClient(queueConfig(closedLoopbackPort()), "s2");
    // A backup that fails to parse leaves the queue empty and is logged as critical.
    EXPECT_EQ(static_cast<email_kit_impl::SmtpClientImpl *>(client.get())->queuedCount(), 0);
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Failed to parse serialized SMTP backup:"));
    client.reset();
    QFile file("s2.mail.backup");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The damaged file survives the client's destruction unchanged, since with an empty queue
    // nothing replaces it.
    EXPECT_EQ(file.readAll(), damaged);

    // A list whose mail lacks an element is refused the same way.
    ArgList shortMail;
    shortMail.appendString("from@mail.test");
    ArgList list;
    list.appendArgList(shortMail);
    QList<MailQueueItem> queue{MailQueueItem(makeTestMail("x@mail.test"), "keep")};
    // fromArgList returns false for a mail that lacks elements and leaves the passed queue as it
    // was, its one item kept.
    EXPECT_FALSE(email_kit_impl::MailBackup::fromArgList(list, &queue));
    EXPECT_EQ(queue.size(), 1);
}

TEST_F(SmtpClientQueue, EmptySessionNameWritesAndReadsNoBackup)
{
    ScopedCurrentDirectory directory;
    {
        // The file name that an empty session name gives, written with a valid backup of one mail.
        QFile file(".mail.backup");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(email_kit_impl::MailBackup::toArgList({MailQueueItem(makeTestMail("x@mail.test"), "t")}).toByteArray());
    }
    {
        SmtpClientPointer client = createSmtpClient(queueConfig(closedLoopbackPort()));
        // A client without a session name starts with nothing queued, so the file was not read.
        EXPECT_EQ(static_cast<email_kit_impl::SmtpClientImpl *>(client.get())->queuedCount(), 0);
        ASSERT_TRUE(client->send(makeTestMail("to@mail.test"), "t"));
    }
    // The file of the empty name was neither read nor replaced.
    EXPECT_EQ(directory.entries(), QStringList{".mail.backup"});
}
