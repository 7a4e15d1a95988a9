/*
 * Tests the pure text-building parts of the mail sender and the small value types. These cover
 * MIME encoded words, mail Date header texts, composed content with and without attachments,
 * line-end normalisation with dot stuffing, attachment null rules, error names, socket error
 * classification and the printable configuration. composeContent takes the date and boundary as
 * arguments, so the expected bytes can be written out in full. ScopedTimeZone sets TZ to check
 * local-time dates. Every composed message ends with the lone dot line, ready to send after a 354.
 */
#include "email_kit/impl/smtp_mail_sender.h"
#include "email_kit/impl/smtp_socket_error.h"
#include "email_kit_test_printers.h"
#include "email_kit/mail_attachment.h"
#include "email_kit/mail_message.h"
#include "email_kit/smtp_client_config.h"
#include "email_kit/smtp_client_error.h"

#include "log_capture.h"

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <ctime>

using email_kit_impl::SmtpMailSender;

namespace {

// Sets TZ for the life of the object (POSIX zone texts need no zone database).
class ScopedTimeZone
{
public:
    // Remembers whether TZ was set at all, because an unset TZ and an empty one differ; tzset
    // makes the C library reread the variable at once.
    explicit ScopedTimeZone(const QByteArray &zone)
        : m_hadZone(qEnvironmentVariableIsSet("TZ"))
        , m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    // Restores the previous TZ or removes it, then calls tzset again so later tests see the
    // original zone.
    ~ScopedTimeZone()
    {
        if (m_hadZone)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_hadZone;
    QByteArray m_previous;
};

// A Tuesday with a single-digit day, hour, minute and second, so the expected texts show which
// fields are padded: the day is not, the time fields are.
const QDate MailContentDate(2024, 3, 5);
const QTime MailContentTime(9, 7, 3);

} // namespace

TEST(MailText, EncodedWordsCarryTheUtf8BytesInOneWord)
{
    EXPECT_EQ(SmtpMailSender::toMimeEncodedWord(QString()), "=?UTF-8?B?\?=");
    EXPECT_EQ(SmtpMailSender::toMimeEncodedWord("Hi"), "=?UTF-8?B?SGk=?=");
    EXPECT_EQ(SmtpMailSender::toMimeEncodedWord(QString::fromUtf8("Grüße")), "=?UTF-8?B?R3LDvMOfZQ==?=");
    // 200 characters must stay one word with no folding; the payload between the 10-character
    // prefix =?UTF-8?B? and the 2-character ?= suffix must decode back to the UTF-8 bytes.
    const QString longText(200, QLatin1Char('a'));
    const QString word = SmtpMailSender::toMimeEncodedWord(longText);
    EXPECT_FALSE(word.contains(QLatin1Char(' ')) || word.contains(QLatin1Char('\n')));
    EXPECT_EQ(QByteArray::fromBase64(word.mid(10, word.size() - 12).toLatin1()), longText.toUtf8());
}

TEST(MailText, DatesUseEnglishNamesAndTheOffsetOfTheDate)
{
    // Offsets in seconds become sign, hours and minutes: -(5*3600+30*60) = -19800 gives -0530, and
    // 13*3600+45*60 gives +1345, so the minutes survive.
    const struct
    {
        int offsetSeconds;
        const char *expected;
    } cases[] = {
        {3600, "Tue, 5 Mar 2024 09:07:03 +0100"},
        {0, "Tue, 5 Mar 2024 09:07:03 +0000"},
        {-(5 * 3600 + 30 * 60), "Tue, 5 Mar 2024 09:07:03 -0530"},
        {13 * 3600 + 45 * 60, "Tue, 5 Mar 2024 09:07:03 +1345"},
    };
    for (const auto &c : cases) {
        const QDateTime date(MailContentDate, MailContentTime, Qt::OffsetFromUTC, c.offsetSeconds);
        EXPECT_EQ(SmtpMailSender::toMailDate(date), c.expected) << c.offsetSeconds;
    }

    // Local time follows TZ.
    {
        // CET-1 is POSIX notation for one hour east of UTC, so local 09:07:03 prints +0100.
        ScopedTimeZone zone("CET-1");
        EXPECT_EQ(SmtpMailSender::toMailDate(QDateTime(MailContentDate, MailContentTime)),
                  "Tue, 5 Mar 2024 09:07:03 +0100");
    }
    {
        // EST5 is five hours west with no summer rule, so a December date prints -0500; it also
        // checks another weekday and month name.
        ScopedTimeZone zone("EST5");
        EXPECT_EQ(SmtpMailSender::toMailDate(QDateTime(QDate(2024, 12, 24), QTime(23, 59, 0))),
                  "Tue, 24 Dec 2024 23:59:00 -0500");
    }
}

TEST(MailText, PlainMailWithoutAttachments)
{
    // The sender has an empty name, which still becomes an empty encoded word; several recipients
    // share one To line, separated by comma and space.
    MailMessage mail(EmailAddress("from@mail.test", QString()),
                     {EmailAddress("ann@mail.test", "Ann"), EmailAddress("bob@mail.test", QString::fromUtf8("Böb"))},
                     "Subject", "Hello\r\nWorld", MailMessage::PlainText);
    const QDateTime date(MailContentDate, MailContentTime, Qt::OffsetFromUTC, 3600);
    // Without attachments the boundary argument is not used; the body keeps its CR LF and gains a
    // final CR LF before the end mark.
    EXPECT_EQ(SmtpMailSender::composeContent(mail, date, "unused"),
              QByteArray("From: =?UTF-8?B?\?= <from@mail.test>\r\n"
                         "To: =?UTF-8?B?QW5u?= <ann@mail.test>, =?UTF-8?B?QsO2Yg==?= <bob@mail.test>\r\n"
                         "Date: Tue, 5 Mar 2024 09:07:03 +0100\r\n"
                         "Subject: =?UTF-8?B?U3ViamVjdA==?=\r\n"
                         "MIME-Version: 1.0\r\n"
                         "Content-Type: text/plain; charset=UTF-8\r\n"
                         "Content-Transfer-Encoding: 8bit\r\n"
                         "\r\n"
                         "Hello\r\nWorld\r\n"
                         ".\r\n"));
}

TEST(MailText, BodyContentTypes)
{
    // 0 and 1 select plain text and HTML; any other value, here 7, falls back to text/plain.
    for (const auto &[contentType, expected] :
         {std::pair{0, "text/plain"}, std::pair{1, "text/html"}, std::pair{7, "text/plain"}}) {
        const MailMessage mail(EmailAddress("a@mail.test", "A"), {EmailAddress("b@mail.test", "B")}, "s", "b",
                               contentType);
        const QByteArray content = SmtpMailSender::composeContent(mail, QDateTime::currentDateTime(), "x");
        EXPECT_TRUE(content.contains("Content-Type: " + QByteArray(expected) + "; charset=UTF-8\r\n")) << contentType;
    }
}

TEST(MailText, AttachmentsMakeAMultipartMailWithWrappedBase64)
{
    MailMessage mail(EmailAddress("from@mail.test", "From"), {EmailAddress("to@mail.test", "To")}, "S", "Body",
                     MailMessage::Html);
    // Bytes 0, 7, 14 and so on give binary data. 100 bytes encode to 136 Base64 characters, which
    // split into lines of 76 and 60.
    QByteArray data;
    for (int i = 0; i < 100; ++i)
        data.append(static_cast<char>(i * 7));
    mail.addAttachment(MailAttachment(data, QString::fromUtf8("bericht ä.pdf"), "application/pdf"));
    mail.addAttachment(MailAttachment("data", QString(), "text/plain")); // null: left out
    // Without a given type the attachment gets application/octet-stream; as Base64 its lone dot
    // becomes Lg== and needs no dot stuffing.
    mail.addAttachment(MailAttachment(".", "dot.txt"));
    const QString boundary = "0123456789abcdef0123456789abcdef";
    const QDateTime date(MailContentDate, MailContentTime, Qt::OffsetFromUTC, 0);

    const QByteArray base64 = data.toBase64();
    ASSERT_GT(base64.size(), 76);
    // With attachments the top type is multipart/mixed. The body becomes the first, inline part,
    // and each non-null attachment gets its own part with an encoded file name. The closing
    // boundary carries two extra dashes before the end mark.
    const QByteArray expected = "From: =?UTF-8?B?RnJvbQ==?= <from@mail.test>\r\n"
                                "To: =?UTF-8?B?VG8=?= <to@mail.test>\r\n"
                                "Date: Tue, 5 Mar 2024 09:07:03 +0000\r\n"
                                "Subject: =?UTF-8?B?Uw==?=\r\n"
                                "MIME-Version: 1.0\r\n"
                                "Content-Type: multipart/mixed; boundary=0123456789abcdef0123456789abcdef\r\n"
                                "Content-Transfer-Encoding: 8bit\r\n"
                                "\r\n"
                                "--0123456789abcdef0123456789abcdef\r\n"
                                "Content-Disposition: inline\r\n"
                                "Content-Type: text/html; charset=UTF-8\r\n"
                                "Content-Transfer-Encoding: 8bit\r\n"
                                "\r\n"
                                "Body\r\n"
                                "--0123456789abcdef0123456789abcdef\r\n"
                                "Content-Disposition: attachment; filename=\"=?UTF-8?B?YmVyaWNodCDDpC5wZGY=?=\"\r\n"
                                "Content-Type: application/pdf\r\n"
                                "Content-Transfer-Encoding: base64\r\n"
                                "\r\n"
                                + base64.left(76) + "\r\n" + base64.mid(76) + "\r\n"
                                + "--0123456789abcdef0123456789abcdef\r\n"
                                  "Content-Disposition: attachment; filename=\"=?UTF-8?B?ZG90LnR4dA==?=\"\r\n"
                                  "Content-Type: application/octet-stream\r\n"
                                  "Content-Transfer-Encoding: base64\r\n"
                                  "\r\n"
                                  "Lg==\r\n"
                                  "--0123456789abcdef0123456789abcdef--\r\n"
                                  ".\r\n";
    EXPECT_EQ(SmtpMailSender::composeContent(mail, date, boundary), expected);

    // newBoundary must yield exactly 32 lower-case hex digits and differ between two calls.
    const QRegularExpression boundaryPattern("^[0-9a-f]{32}$");
    const QString first = SmtpMailSender::newBoundary();
    EXPECT_TRUE(boundaryPattern.match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(first, SmtpMailSender::newBoundary());
}

TEST(MailText, BodyLineEndsBecomeCrLfBeforeDotStuffing)
{
    // CR LF, bare LF and bare CR all become CR LF first; only then does a line starting with a dot
    // get one more dot, so ..x becomes ...x. A trailing line end leaves an empty last line, so end
    // plus LF ends with CR LF CR LF.
    const struct
    {
        const char *body;
        const char *wire;
    } cases[] = {
        {"a\r\n.\r\nb", "a\r\n..\r\nb\r\n"},
        {"a\n.\nb", "a\r\n..\r\nb\r\n"},
        {"a\r.\rb", "a\r\n..\r\nb\r\n"},
        {".", "..\r\n"},
        {"..x\n.", "...x\r\n..\r\n"},
        {"end\n", "end\r\n\r\n"},
    };
    for (const auto &c : cases) {
        const MailMessage mail(EmailAddress("a@mail.test", "A"), {EmailAddress("b@mail.test", "B")}, "s", c.body,
                               MailMessage::PlainText);
        const QByteArray content = SmtpMailSender::composeContent(mail, QDateTime::currentDateTime(), "x");
        // The body starts after the first blank line, which ends the headers.
        const qsizetype bodyStart = content.indexOf("\r\n\r\n") + 4;
        EXPECT_EQ(content.mid(bodyStart), QByteArray(c.wire) + ".\r\n") << c.body;
    }
}

TEST(MailValues, AttachmentIsNullWithoutDataOrFileName)
{
    // An attachment is null without data or a file name. Without a name the content type is
    // dropped too, while a missing type alone is filled with application/octet-stream.
    EXPECT_TRUE(MailAttachment().isNull());
    EXPECT_TRUE(MailAttachment(QByteArray(), "a.txt", "text/plain").isNull());
    const MailAttachment noName("data", QString(), "text/plain");
    EXPECT_TRUE(noName.isNull());
    EXPECT_TRUE(noName.m_contentType.isEmpty());
    const MailAttachment noType("data", "a.bin");
    EXPECT_FALSE(noType.isNull());
    EXPECT_EQ(noType.m_contentType, "application/octet-stream");
    EXPECT_EQ(MailAttachment("data", "a.txt", "text/plain").m_contentType, "text/plain");
}

TEST(MailValues, SmtpClientErrorNamesAndTexts)
{
    const struct
    {
        int value;
        const char *name;
        const char *text;
    } cases[] = {
        {0, "NoError", ""},
        {1, "ConnectionError", "Connection to SMTP server failed"},
        {2, "AuthError", "Authentication to SMTP server failed"},
        {3, "SmtpServerError", "SMTP server internal error occurred"},
        {4, "InconsistentStateError", "Inconsistent state error"},
    };
    // fromRawValue maps the raw integers 0 to 4 onto named values; NoError has empty text.
    for (const auto &c : cases) {
        const SmtpClientError error = SmtpClientError::fromRawValue(c.value);
        EXPECT_EQ(error.name(), c.name);
        EXPECT_EQ(error.errorText(), c.text);
    }
    EXPECT_TRUE(SmtpClientError(SmtpClientError::NoError).errorText().isEmpty());

    // An out-of-range value still gets a printable name and text, but it logs a critical message,
    // which the capture checks.
    LogCapture log;
    const SmtpClientError unknown = SmtpClientError::fromRawValue(9);
    EXPECT_EQ(unknown.errorText(), "Unhandled case: 9");
    EXPECT_EQ(unknown.name(), "Unknown(9)");
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Unexpected SmtpClientError::m_value: 9"));
}

TEST(MailValues, SocketErrorsDecideReconnectionAndTheReportedError)
{
    // Each Qt socket error falls into a kind, and the kind decides whether the socket reconnects
    // and which client error is reported. Network failures reconnect and report ConnectionError;
    // encryption failures report ConnectionError but do not reconnect. Other errors report
    // InconsistentStateError, and UnknownSocketError gives a null error that counts as recoverable
    // and reports NoError.
    const struct
    {
        QAbstractSocket::SocketError socketError;
        int kind; // -1: null
        bool isRecoverable;
        SmtpClientError::Value reported;
    } cases[] = {
        {QAbstractSocket::ConnectionRefusedError, SmtpSocketError::NetworkError, true, SmtpClientError::ConnectionError},
        {QAbstractSocket::RemoteHostClosedError, SmtpSocketError::NetworkError, true, SmtpClientError::ConnectionError},
        {QAbstractSocket::SocketTimeoutError, SmtpSocketError::NetworkError, true, SmtpClientError::ConnectionError},
        {QAbstractSocket::TemporaryError, SmtpSocketError::NetworkError, true, SmtpClientError::ConnectionError},
        {QAbstractSocket::SslHandshakeFailedError, SmtpSocketError::EncryptionError, false,
         SmtpClientError::ConnectionError},
        {QAbstractSocket::SslInternalError, SmtpSocketError::EncryptionError, false, SmtpClientError::ConnectionError},
        {QAbstractSocket::HostNotFoundError, SmtpSocketError::OtherSocketError, false,
         SmtpClientError::InconsistentStateError},
        {QAbstractSocket::ProxyConnectionRefusedError, SmtpSocketError::OtherSocketError, false,
         SmtpClientError::InconsistentStateError},
        {QAbstractSocket::UnknownSocketError, -1, true, SmtpClientError::NoError},
    };
    for (const auto &c : cases) {
        const SmtpSocketError error = SmtpSocketError::fromSocketError(c.socketError);
        EXPECT_EQ(error.isNull(), c.kind == -1) << c.socketError;
        if (c.kind != -1) {
            EXPECT_EQ(error.m_kind, c.kind) << c.socketError;
        }
        EXPECT_EQ(error.isRecoverable(), c.isRecoverable) << c.socketError;
        EXPECT_EQ(error.toSmtpClientError(), c.reported) << c.socketError;
    }
    // Kinds that do not come from a Qt socket error: authentication and server replies map to
    // their own client errors, a timeout reports ConnectionError without reconnecting, and an
    // unknown kind such as 42 is an inconsistent state.
    EXPECT_EQ(SmtpSocketError(SmtpSocketError::AuthenticationError).toSmtpClientError(), SmtpClientError::AuthError);
    EXPECT_EQ(SmtpSocketError(SmtpSocketError::ServerReplyError).toSmtpClientError(),
              SmtpClientError::SmtpServerError);
    EXPECT_EQ(SmtpSocketError(SmtpSocketError::TimeoutError).toSmtpClientError(), SmtpClientError::ConnectionError);
    EXPECT_FALSE(SmtpSocketError(SmtpSocketError::TimeoutError).isRecoverable());
    EXPECT_EQ(SmtpSocketError(42).toSmtpClientError(), SmtpClientError::InconsistentStateError);
}

TEST(MailValues, ConfigurationTextHidesThePassword)
{
    // The short constructor defaults to plain SMTP mode with encryption required; toString labels
    // fields with their m_ names but must leave out the password.
    const SmtpClientConfig config("smtp.mail.test", 587, "user", "pa55word");
    EXPECT_FALSE(config.isNull());
    EXPECT_EQ(config.m_mode, SmtpClientConfig::Smtp);
    EXPECT_FALSE(config.m_isUnencryptedConnectionAllowed);
    EXPECT_FALSE(config.toString().contains("pa55word"));
    EXPECT_TRUE(config.toString().contains("m_host=smtp.mail.test"));
    EXPECT_TRUE(SmtpClientConfig().isNull());
}
