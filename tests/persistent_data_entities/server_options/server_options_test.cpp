/*
 * Checks the server option records: SMTP, directory server, push notifications, self-registration,
 * server SSL and self-signed certificate options. Each is a value with a null state, a shared
 * defaultOptions() instance, and a toByteArray and fromByteArray pair that uses ArgList blobs;
 * toString shows only sizes for passwords and keys. The tests show two kinds of null handling.
 * Push, SMTP, SSL and self-registration records write a null value as false and empty elements and
 * read it back as a non-null value. Directory and self-signed records write empty bytes, and empty
 * bytes read back as null. A blob that cannot be read gives the null record and one critical log
 * line naming the failed element. A broken nested mapping in a directory blob still yields a valid
 * record, which falls back to the constructor's mapping.
 */
#include "persistent_data_entities/server_options/directory_server_options.h"
#include "persistent_data_entities/server_options/push_notification_options.h"
#include "persistent_data_entities/server_options/self_signed_ssl_certificate_options.h"
#include "persistent_data_entities/server_options/server_ssl_options.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"
#include "persistent_data_entities/server_options/user_self_registration_options.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

SmtpServerOptions sampleSmtp()
{
    // Port 465 instead of the default 587, and both flags true, so a round trip that dropped a
    // field would show.
    return SmtpServerOptions(QStringLiteral("mail.example.org"), 465, QStringLiteral("mailer"),
                             QStringLiteral("s3cret-pw"), QStringLiteral("noreply@example.org"),
                             QStringLiteral("Kestro"), true, true);
}

DirectoryServerOptions sampleDirectory(const DirectoryFieldMapping &mapping = DirectoryFieldMapping::defaultMapping())
{
    // The constructor takes eleven fields, ending with the field mapping; the interval 60000 and
    // port 389 differ from the defaults 3600000 and 636.
    return DirectoryServerOptions(true, HostPort(QStringLiteral("ldap.example.org"), 389), false,
                                  QStringLiteral("cn=admin,dc=example,dc=org"), QStringLiteral("ldap-pw"),
                                  QStringLiteral("ou=people,dc=example,dc=org"), QStringLiteral("uid"), false, 60000,
                                  mapping);
}

// The directory blob of sampleDirectory() cut or extended by hand.
ArgList directoryArgs(int elementCount)
{
    ArgList args;
    // ASSERT macros need a void function, so ADD_FAILURE marks the test failed and the function
    // still returns a list.
    if (!ArgList::fromByteArray(sampleDirectory().toByteArray(), &args)) {
        ADD_FAILURE() << "sample blob does not parse";
    }
    // Elements are only removed from the end, so directoryArgs(10) is the sample blob without its
    // mapping; callers append anything extra themselves.
    while (args.count() > elementCount) {
        args.removeLast();
    }
    return args;
}

} // namespace

TEST(ServerOptions, DefaultOptionsAreValueRecordsWithTheDocumentedSettings)
{
    const SmtpServerOptions &smtp = SmtpServerOptions::defaultOptions();
    EXPECT_FALSE(smtp.isNull());
    EXPECT_EQ(smtp.smtpServerPort(), 587);
    EXPECT_TRUE(smtp.smtpServerHost().isEmpty());
    EXPECT_TRUE(smtp.userName().isEmpty());
    EXPECT_TRUE(smtp.password().isEmpty());
    EXPECT_TRUE(smtp.senderEmail().isEmpty());
    EXPECT_TRUE(smtp.senderDisplayName().isEmpty());
    EXPECT_FALSE(smtp.useSmtpsProtocol());
    EXPECT_FALSE(smtp.isUnencryptedSmtpConnectionAllowed());
    // Both calls return the same address, so defaultOptions hands out one shared instance, not a
    // fresh copy.
    EXPECT_EQ(&smtp, &SmtpServerOptions::defaultOptions());

    const DirectoryServerOptions &directory = DirectoryServerOptions::defaultOptions();
    EXPECT_FALSE(directory.isNull());
    EXPECT_FALSE(directory.isDirectoryServerEnabled());
    // The default host-port is a non-null value with an empty host and port 636.
    EXPECT_FALSE(directory.hostPort().isNull());
    EXPECT_TRUE(directory.hostPort().host().isEmpty());
    EXPECT_EQ(directory.hostPort().port(), 636);
    EXPECT_TRUE(directory.isSslEnabled());
    EXPECT_TRUE(directory.isUserSyncEnabled());
    EXPECT_EQ(directory.userSyncIntervalInMillis(), 3600000);
    // The default directory options embed defaultMapping(), not the constructor's empty mapping.
    EXPECT_EQ(directory.fieldMapping().toString(), DirectoryFieldMapping::defaultMapping().toString());

    EXPECT_FALSE(PushNotificationOptions::defaultOptions().isNull());
    EXPECT_TRUE(PushNotificationOptions::defaultOptions().isPushNotificationsEnabled());

    EXPECT_FALSE(UserSelfRegistrationOptions::defaultOptions().isNull());
    EXPECT_FALSE(UserSelfRegistrationOptions::defaultOptions().isUserSelfRegistrationEnabled());
    EXPECT_FALSE(UserSelfRegistrationOptions::defaultOptions().isEmailVerificationRequired());

    const ServerSslOptions &ssl = ServerSslOptions::defaultOptions();
    EXPECT_FALSE(ssl.isNull());
    EXPECT_FALSE(ssl.isUseCaCertificateForSsl());
    EXPECT_TRUE(ssl.caCertificateInPem().isEmpty());
    EXPECT_TRUE(ssl.caCertificatePrivateKey().isEmpty());
    EXPECT_TRUE(ssl.privateKeyPassword().isEmpty());
}

TEST(ServerOptions, ValueRecordsRoundTripThroughTheirBlobs)
{
    LogCapture log;

    // Each record is written and read back; the single log capture must stay empty across all six
    // record types, as checked at the end.
    const SmtpServerOptions smtp = SmtpServerOptions::fromByteArray(sampleSmtp().toByteArray());
    EXPECT_FALSE(smtp.isNull());
    EXPECT_EQ(smtp.smtpServerHost(), QStringLiteral("mail.example.org"));
    EXPECT_EQ(smtp.smtpServerPort(), 465);
    EXPECT_EQ(smtp.userName(), QStringLiteral("mailer"));
    EXPECT_EQ(smtp.password(), QStringLiteral("s3cret-pw"));
    EXPECT_EQ(smtp.senderEmail(), QStringLiteral("noreply@example.org"));
    EXPECT_EQ(smtp.senderDisplayName(), QStringLiteral("Kestro"));
    EXPECT_TRUE(smtp.useSmtpsProtocol());
    EXPECT_TRUE(smtp.isUnencryptedSmtpConnectionAllowed());

    const ServerSslOptions ssl = ServerSslOptions::fromByteArray(
        ServerSslOptions(true, QStringLiteral("CERT"), QStringLiteral("KEY"), QStringLiteral("PASS")).toByteArray());
    EXPECT_FALSE(ssl.isNull());
    EXPECT_TRUE(ssl.isUseCaCertificateForSsl());
    EXPECT_EQ(ssl.caCertificateInPem(), QStringLiteral("CERT"));
    EXPECT_EQ(ssl.caCertificatePrivateKey(), QStringLiteral("KEY"));
    EXPECT_EQ(ssl.privateKeyPassword(), QStringLiteral("PASS"));

    const UserSelfRegistrationOptions registration =
        UserSelfRegistrationOptions::fromByteArray(UserSelfRegistrationOptions(true, false).toByteArray());
    EXPECT_TRUE(registration.isUserSelfRegistrationEnabled());
    EXPECT_FALSE(registration.isEmailVerificationRequired());

    // The private key contains a zero byte, so the ByteArray element must keep binary content at
    // its full length of 5.
    const SelfSignedSslCertificateOptions selfSigned = SelfSignedSslCertificateOptions::fromByteArray(
        SelfSignedSslCertificateOptions("-----BEGIN CERTIFICATE-----", QByteArray("\x00\x01key", 5)).toByteArray());
    EXPECT_FALSE(selfSigned.isNull());
    EXPECT_EQ(selfSigned.caCertificateInPem(), QByteArray("-----BEGIN CERTIFICATE-----"));
    EXPECT_EQ(selfSigned.privateKeyInPem(), QByteArray("\x00\x01key", 5));

    const DirectoryServerOptions directory = DirectoryServerOptions::fromByteArray(sampleDirectory().toByteArray());
    EXPECT_FALSE(directory.isNull());
    EXPECT_TRUE(directory.isDirectoryServerEnabled());
    EXPECT_EQ(directory.hostPort().host(), QStringLiteral("ldap.example.org"));
    EXPECT_EQ(directory.hostPort().port(), 389);
    EXPECT_FALSE(directory.isSslEnabled());
    EXPECT_EQ(directory.adminDn(), QStringLiteral("cn=admin,dc=example,dc=org"));
    EXPECT_EQ(directory.adminPassword(), QStringLiteral("ldap-pw"));
    EXPECT_EQ(directory.baseDnForUserAuth(), QStringLiteral("ou=people,dc=example,dc=org"));
    EXPECT_EQ(directory.attrNameForUserAuth(), QStringLiteral("uid"));
    EXPECT_FALSE(directory.isUserSyncEnabled());
    EXPECT_EQ(directory.userSyncIntervalInMillis(), 60000);
    EXPECT_EQ(directory.fieldMapping().toString(), DirectoryFieldMapping::defaultMapping().toString());

    // Joining the captured messages into the failure text shows what was logged if the check
    // fails.
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
}

TEST(ServerOptions, BlobsHaveTheDocumentedElementLayout)
{
    ArgList smtp;
    ASSERT_TRUE(ArgList::fromByteArray(sampleSmtp().toByteArray(), &smtp));
    // SMTP elements follow the constructor order, with the port as UInt16 and the flags as Bool;
    // the password is stored as plain text in the blob even though toString hides it.
    EXPECT_EQ(smtp.toString(), QStringLiteral("ArgList[String[mail.example.org], UInt16:465, String[mailer], "
                                              "String[s3cret-pw], String[noreply@example.org], String[Kestro], "
                                              "Bool:true, Bool:true]"));

    // The mapping travels as the bytes of its own list inside a ByteArray.
    ArgList directory;
    ASSERT_TRUE(ArgList::fromByteArray(sampleDirectory().toByteArray(), &directory));
    // Eleven elements: index 9 is the sync interval as Int64 and index 10 the mapping.
    ASSERT_EQ(directory.count(), 11);
    QByteArray mappingBytes;
    ASSERT_TRUE(directory.getByteArray(10, &mappingBytes));
    // The nested bytes equal the mapping's own toByteArray, so the stored mapping can be read by
    // DirectoryFieldMapping::fromByteArray.
    EXPECT_EQ(mappingBytes, DirectoryFieldMapping::defaultMapping().toByteArray());
    qint64 interval = 0;
    ASSERT_TRUE(directory.getInt64(9, &interval));
    EXPECT_EQ(interval, 60000);

    ArgList selfSigned;
    ASSERT_TRUE(ArgList::fromByteArray(SelfSignedSslCertificateOptions("c", "k").toByteArray(), &selfSigned));
    // ByteArray elements print their size and then their byte values in decimal.
    EXPECT_EQ(selfSigned.toString(), QStringLiteral("ArgList[ByteArray(1)[99], ByteArray(1)[107]]"));
}

TEST(ServerOptions, NullRecordsOfTheFourFullFormsWriteFalseAndEmptyAndReadBackAsValues)
{
    LogCapture log;

    ArgList push;
    ASSERT_TRUE(ArgList::fromByteArray(PushNotificationOptions().toByteArray(), &push));
    // A null push record writes the same single false flag as a disabled one, so the null state is
    // lost and reading gives a plain disabled value.
    EXPECT_EQ(push.toString(), QStringLiteral("ArgList[Bool:false]"));
    const PushNotificationOptions pushBack = PushNotificationOptions::fromByteArray(push.toByteArray());
    EXPECT_FALSE(pushBack.isNull());
    EXPECT_FALSE(pushBack.isPushNotificationsEnabled());

    const SmtpServerOptions smtpBack = SmtpServerOptions::fromByteArray(SmtpServerOptions().toByteArray());
    EXPECT_FALSE(smtpBack.isNull());
    // A null SMTP record reads back with port 0, not the default 587, because the blob holds the
    // null record's zeros.
    EXPECT_EQ(smtpBack.smtpServerPort(), 0);
    EXPECT_TRUE(smtpBack.smtpServerHost().isEmpty());

    const ServerSslOptions sslBack = ServerSslOptions::fromByteArray(ServerSslOptions().toByteArray());
    EXPECT_FALSE(sslBack.isNull());
    EXPECT_FALSE(sslBack.isUseCaCertificateForSsl());

    const UserSelfRegistrationOptions registrationBack =
        UserSelfRegistrationOptions::fromByteArray(UserSelfRegistrationOptions().toByteArray());
    EXPECT_FALSE(registrationBack.isNull());
    EXPECT_FALSE(registrationBack.isUserSelfRegistrationEnabled());

    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(ServerOptions, NullDirectoryAndSelfSignedWriteEmptyBytesAndReadBackSilently)
{
    LogCapture log;
    // These two null records write no bytes, and empty bytes read back as null with no log,
    // whereas the other four readers log when given empty input.
    EXPECT_TRUE(DirectoryServerOptions().toByteArray().isEmpty());
    EXPECT_TRUE(SelfSignedSslCertificateOptions().toByteArray().isEmpty());
    EXPECT_TRUE(DirectoryServerOptions::fromByteArray(QByteArray()).isNull());
    EXPECT_TRUE(SelfSignedSslCertificateOptions::fromByteArray(QByteArray()).isNull());
    EXPECT_TRUE(log.messages().isEmpty());

    const DirectoryServerOptions null;
    // A null directory record's host-port is null too, and its mapping is the constructor's.
    EXPECT_TRUE(null.hostPort().isNull());
    EXPECT_EQ(null.fieldMapping().toString(), DirectoryFieldMapping().toString());
    EXPECT_EQ(null.toString(), QStringLiteral("DirectoryServerOptions[Null]"));
}

TEST(ServerOptions, UnreadableBlobsGiveTheNullRecordWithOneCriticalLine)
{
    // Bytes that ArgList cannot parse, used where the whole blob must fail.
    const QByteArray notAList("\xFF\x01", 2);
    struct Case
    {
        const char *name;
        // Each case wraps one record's reader and reports whether it produced the null record, so
        // one loop covers every type.
        std::function<bool(const QByteArray &)> readsNull;
        QByteArray bytes;
        const char *error;
    };
    // An empty blob fails at the first element, so the message names index 0 and the type expected
    // there. A directory blob cut to ten elements fails at index 10 instead of using a default
    // mapping, unlike the broken-mapping case later, which succeeds.
    const std::vector<Case> cases{
        {"push, empty", [](const QByteArray &b) { return PushNotificationOptions::fromByteArray(b).isNull(); },
         QByteArray(), "Cannot read bool by index 0"},
        {"ssl, empty", [](const QByteArray &b) { return ServerSslOptions::fromByteArray(b).isNull(); }, QByteArray(),
         "Cannot read bool by index 0"},
        {"smtp, empty", [](const QByteArray &b) { return SmtpServerOptions::fromByteArray(b).isNull(); },
         QByteArray(), "Cannot read QString by index 0"},
        {"registration, empty",
         [](const QByteArray &b) { return UserSelfRegistrationOptions::fromByteArray(b).isNull(); }, QByteArray(),
         "Cannot read bool by index 0"},
        {"smtp, not a list", [](const QByteArray &b) { return SmtpServerOptions::fromByteArray(b).isNull(); },
         notAList, "Cannot create ArgList from QByteArray"},
        {"directory, not a list",
         [](const QByteArray &b) { return DirectoryServerOptions::fromByteArray(b).isNull(); }, notAList,
         "Cannot create ArgList from QByteArray"},
        {"directory, no mapping element",
         [](const QByteArray &b) { return DirectoryServerOptions::fromByteArray(b).isNull(); },
         directoryArgs(10).toByteArray(), "Cannot read QByteArray by index 10"},
        {"self-signed, one element",
         [](const QByteArray &b) { return SelfSignedSslCertificateOptions::fromByteArray(b).isNull(); },
         [] {
             // A self-signed blob with only its certificate fails at the key; only the index part
             // of the message is matched.
             ArgList args;
             args.appendByteArray("c");
             return args.toByteArray();
         }(),
         "by index 1"},
        {"registration, second element of another type",
         [](const QByteArray &b) { return UserSelfRegistrationOptions::fromByteArray(b).isNull(); },
         [] {
             ArgList args;
             args.appendBool(true);
             // The second element is an Int8 where a Bool is expected, so the typed read fails at
             // index 1 even though the value is 1.
             args.appendInt8(1);
             return args.toByteArray();
         }(),
         "Cannot read bool by index 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_TRUE(c.readsNull(c.bytes));
        // ASSERT ends the test if the count is wrong, so first() below never runs on an empty
        // list.
        ASSERT_EQ(log.entries().size(), 1) << log.messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(log.entries().first().type, QtCriticalMsg);
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.error))) << log.messages().first().toStdString();
    }
}

TEST(ServerOptions, DirectoryBlobToleratesExtraElementsAndABrokenMapping)
{
    {
        LogCapture log;
        ArgList args = directoryArgs(11);
        // A twelfth element is ignored: the reader reads only the indexes it knows and does not
        // require an exact count.
        args.appendString(QStringLiteral("from a later version"));
        const DirectoryServerOptions read = DirectoryServerOptions::fromByteArray(args.toByteArray());
        EXPECT_FALSE(read.isNull());
        EXPECT_EQ(read.hostPort().host(), QStringLiteral("ldap.example.org"));
        EXPECT_TRUE(log.messages().isEmpty());
    }
    {
        LogCapture log;
        ArgList args = directoryArgs(10);
        // A mapping element that does not parse is logged once, yet the directory record stays
        // valid with the constructor's mapping.
        args.appendByteArray(QByteArray("\xFF", 1));
        const DirectoryServerOptions read = DirectoryServerOptions::fromByteArray(args.toByteArray());
        EXPECT_FALSE(read.isNull());
        EXPECT_EQ(read.fieldMapping().toString(), DirectoryFieldMapping().toString());
        EXPECT_EQ(log.entries().size(), 1);
    }
    {
        // An empty host still comes back as an address value.
        LogCapture log;
        // A default HostPort is null, yet after the round trip it comes back non-null with an
        // empty host and port 0.
        const DirectoryServerOptions emptyHost(false, HostPort(), true, {}, {}, {}, {}, true, 1, {});
        const DirectoryServerOptions read = DirectoryServerOptions::fromByteArray(emptyHost.toByteArray());
        EXPECT_FALSE(read.hostPort().isNull());
        EXPECT_TRUE(read.hostPort().host().isEmpty());
        EXPECT_EQ(read.hostPort().port(), 0);
    }
}

TEST(ServerOptions, DebugTextsPrintMembersInOrderAndNeverPrintSecrets)
{
    const QString smtp = sampleSmtp().toString();
    // The password appears only as its length, 9; every other field prints as stored.
    EXPECT_EQ(smtp, QStringLiteral("SmtpServerOptions[m_smtpServerHost=mail.example.org, m_smtpServerPort=465, "
                                   "m_userName=mailer, m_password.size()=9, m_senderEmail=noreply@example.org, "
                                   "m_senderDisplayName=Kestro, m_useSmtpsProtocol=true, "
                                   "m_isUnencryptedSmtpConnectionAllowed=true]"));

    const QString ssl =
        ServerSslOptions(true, QStringLiteral("CERT"), QStringLiteral("PRIVATE-KEY"), QStringLiteral("PASSPHRASE"))
            .toString();
    EXPECT_EQ(ssl, QStringLiteral("ServerSslOptions[m_isUseCaCertificateForSsl=true, m_caCertificateInPem=CERT, "
                                  "m_caCertificatePrivateKey.size()=11, m_privateKeyPassword.size()=10]"));

    const QString directory = sampleDirectory().toString();
    // The admin password must not appear in the text, only its length, 7.
    EXPECT_FALSE(directory.contains(QStringLiteral("ldap-pw")));
    EXPECT_TRUE(directory.startsWith(
        QStringLiteral("DirectoryServerOptions[m_isDirectoryServerEnabled=true, "
                       "m_hostPort=HostPort[m_host=ldap.example.org, m_port=389], m_isSslEnabled=false, "
                       "m_adminDn=cn=admin,dc=example,dc=org, m_adminPassword.size()=7, ")))
        << directory.toStdString();
    EXPECT_TRUE(directory.endsWith(QStringLiteral("m_userSyncIntervalInMillis=60000, m_fieldMapping=")
                                   + DirectoryFieldMapping::defaultMapping().toString() + QLatin1Char(']')));

    // Both self-signed members print only as sizes, the certificate too, while ServerSslOptions
    // prints its certificate in full.
    EXPECT_EQ(SelfSignedSslCertificateOptions("abc", "secret-key").toString(),
              QStringLiteral("SelfSignedSslCertificateOptions[m_caCertificateInPem.size()=3, "
                             "m_privateKeyInPem.size()=10]"));
    EXPECT_EQ(PushNotificationOptions(true).toString(),
              QStringLiteral("PushNotificationOptions[m_isPushNotificationsEnabled=true]"));
    EXPECT_EQ(UserSelfRegistrationOptions(false, true).toString(),
              QStringLiteral("UserSelfRegistrationOptions[m_isUserSelfRegistrationEnabled=false, "
                             "m_isEmailVerificationRequired=true]"));

    // Null records print as the class name followed by [Null] instead of their members.
    for (const QString &text : {SmtpServerOptions().toString(), ServerSslOptions().toString(),
                                PushNotificationOptions().toString(), UserSelfRegistrationOptions().toString(),
                                SelfSignedSslCertificateOptions().toString()}) {
        EXPECT_TRUE(text.endsWith(QStringLiteral("[Null]"))) << text.toStdString();
    }
}
