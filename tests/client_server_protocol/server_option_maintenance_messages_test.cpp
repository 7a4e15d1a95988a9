/*
 * Checks how the server maintenance requests and responses (crash reports, directory-server
 * options and test mail) and the five option-changed events read argument lists, print, write
 * themselves back and survive a byte round trip. Most cases are table rows. Each row pairs a
 * reader made from a class's fromArgs with an argument list and the outcome expected, and
 * message_row_check::checkRow runs them one at a time. Separate tests pin the texts of messages
 * built in code, keep option secrets out of texts and logs, check which requests
 * createErrorResponse can answer, and round-trip a fixed set of type numbers.
 */
#include "message_round_trip_check.h"
#include "message_row_check.h"
#include "permission_option_message_samples.h"
#include "protocol_test_printers.h"

#include <gtest/gtest.h>

#include <memory>

namespace client_server_protocol::server_option_maintenance_messages_test {

using message_row_check::argsOf;
using message_row_check::readerOf;
using message_row_check::Row;

// Text of a default ResponseError. Responses whose error argument is an empty ByteArray print it,
// as the rows below with QByteArray() in that place show. So do responses built without an error.
const QString kNoError = QStringLiteral("ResponseError[m_errorCode.name()=NoError, m_errorText=]");

TEST(ServerMaintenanceMessages, ReadingRules)
{
    // One sample record serves both as the bytes fed in and as the text expected, so the rows stay
    // right if the sample changes.
    const DirectoryServerOptions directory = permission_option_message_samples::sampleDirectoryOptions();
    // A list of one Int32 whose bytes are fed where a DirectoryServerOptions record belongs. The
    // request still reads, but its options print as Null.
    ArgList notOptions;
    notOptions.appendInt32(1);
    // Where a row carries a list after its log text, that list is what the message writes back,
    // which shows the arguments it dropped or replaced.
    const Row rows[] = {
        // Crash reports.
        {"reports of 5 and a String", readerOf<ServerCrashReportsRequest>(), argsOf([](ArgList *a) {
             // A third argument follows the limit. The request still reads as id 1 with limit 5,
             // and the list written back keeps only those two.
             a->appendInt32(1); a->appendInt32(5); a->appendString(QStringLiteral("x"));
         }),
         false, QStringLiteral("ServerCrashReportsRequest[requestId()=1, m_limit=5]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt32(5); })},
        {"reports without limit", readerOf<ServerCrashReportsRequest>(), argsOf([](ArgList *a) { a->appendInt32(1); }),
         true, QStringLiteral("ServerCrashReportsRequest[Null]"), "Wrong args:"},
        {"two reports", readerOf<ServerCrashReportsResponse>(), argsOf([](ArgList *a) {
             // The second argument is a string list of whole reports. The text gives only their
             // count, here 2, and the error, which is absent from the list, prints as NoError.
             a->appendInt32(1);
             a->appendStringList({QStringLiteral("File: /a\r\n\r\nboom"), QStringLiteral("File: /b\r\n\r\n")});
         }),
         false,
         QStringLiteral("ServerCrashReportsResponse[m_requestId=1, m_error=%1, error()=%1, m_crashReports.size()=2]")
             .arg(kNoError)},
        {"reports as a String", readerOf<ServerCrashReportsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendString(QStringLiteral("x")); }), true,
         QStringLiteral("ServerCrashReportsResponse[Null, error()=%1, m_crashReports.size()=0]").arg(kNoError),
         "Wrong args:"},
        {"delete reports", readerOf<DeleteServerCrashReportsRequest>(), argsOf([](ArgList *a) { a->appendInt32(4); }),
         false, QStringLiteral("DeleteServerCrashReportsRequest[requestId()=4]")},
        {"delete reports whose id is an Int64", readerOf<DeleteServerCrashReportsRequest>(),
         argsOf([](ArgList *a) { a->appendInt64(4); }), true, QStringLiteral("DeleteServerCrashReportsRequest[Null]"),
         "Wrong args:"},
        {"reports deleted", readerOf<DeleteServerCrashReportsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(4); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("DeleteServerCrashReportsResponse[m_requestId=4, m_error=%1]").arg(kNoError)},
        // Directory-server options.
        {"directory options asked", readerOf<DirectoryServerOptionsRequest>(), argsOf([](ArgList *a) { a->appendInt32(4); }),
         false, QStringLiteral("DirectoryServerOptionsRequest[requestId()=4]")},
        {"directory options", readerOf<DirectoryServerOptionsResponse>(), argsOf([&](ArgList *a) {
             // Arguments go in the order id, error bytes, options bytes. Leaving out the error
             // bytes, as the next row does, makes the response null and its options print as Null.
             a->appendInt32(4); a->appendByteArray(QByteArray()); a->appendByteArray(directory.toByteArray());
         }),
         false,
         QStringLiteral("DirectoryServerOptionsResponse[m_requestId=4, m_error=%1, m_directoryServerOptions=%2]")
             .arg(kNoError, directory.toString())},
        {"directory options without error", readerOf<DirectoryServerOptionsResponse>(),
         argsOf([&](ArgList *a) { a->appendInt32(4); a->appendByteArray(directory.toByteArray()); }), true,
         QStringLiteral("DirectoryServerOptionsResponse[Null, m_directoryServerOptions=DirectoryServerOptions[Null]]"),
         "Wrong args:"},
        {"set directory options of no options form", readerOf<SetDirectoryServerOptionsRequest>(),
         argsOf([&](ArgList *a) {
             // The options bytes here are those of notOptions, which do not read as a record. The
             // request is still not null and keeps id 3 and the flag, and the list written back
             // carries an empty ByteArray in place of the options.
             a->appendInt32(3); a->appendByteArray(notOptions.toByteArray()); a->appendBool(true);
         }),
         false,
         QStringLiteral("SetDirectoryServerOptionsRequest[requestId()=3, "
                        "m_directoryServerOptions=DirectoryServerOptions[Null], m_changeAdminPassword=true]"),
         "Cannot read", argsOf([](ArgList *a) {
             a->appendInt32(3); a->appendByteArray(QByteArray()); a->appendBool(true);
         }),
         "Wrong args:"},
        {"set directory options without flag", readerOf<SetDirectoryServerOptionsRequest>(),
         argsOf([&](ArgList *a) { a->appendInt32(3); a->appendByteArray(directory.toByteArray()); }), true,
         QStringLiteral("SetDirectoryServerOptionsRequest[requestId()=0, "
                        "m_directoryServerOptions=DirectoryServerOptions[Null], m_changeAdminPassword=false]"),
         "(argument 1 hidden)"},
        {"set directory options", readerOf<SetDirectoryServerOptionsRequest>(), argsOf([&](ArgList *a) {
             // All three arguments read here. The row above, without the flag, reads as null yet
             // prints requestId()=0 rather than Null, and its log shows the options argument only
             // as hidden.
             a->appendInt32(3); a->appendByteArray(directory.toByteArray()); a->appendBool(false);
         }),
         false,
         QStringLiteral("SetDirectoryServerOptionsRequest[requestId()=3, m_directoryServerOptions=%1, "
                        "m_changeAdminPassword=false]")
             .arg(directory.toString())},
        {"directory options set", readerOf<SetDirectoryServerOptionsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(3); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("SetDirectoryServerOptionsResponse[m_requestId=3, m_error=%1]").arg(kNoError)},
        // Test mail.
        {"test mail", readerOf<SendTestEmailRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(8); a->appendString(QStringLiteral("ops@example.org")); }), false,
         QStringLiteral("SendTestEmailRequest[requestId()=8, m_recipientEmailAddress=ops@example.org]")},
        {"test mail without address", readerOf<SendTestEmailRequest>(), argsOf([](ArgList *a) { a->appendInt32(8); }),
         true, QStringLiteral("SendTestEmailRequest[requestId()=0, m_recipientEmailAddress=]"), "Wrong args:"},
        {"test mail sent", readerOf<SendTestEmailResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(8); a->appendString(QString()); }), false,
         QStringLiteral("SendTestEmailResponse[m_requestId=8, m_error=%1, m_errorText=]").arg(kNoError)},
        {"test mail answer of one", readerOf<SendTestEmailResponse>(), argsOf([](ArgList *a) { a->appendInt32(8); }),
         true, QStringLiteral("SendTestEmailResponse[Null, m_errorText=]"), "Wrong args:"},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

// Each option event: from an empty ByteArray a valid event with the null
// record (the records' own logs aside), from nothing the null event.
TEST(ServerOptionEvents, ReadingRules)
{
    // One entry per option-changed event: the class's reader, the field name its text uses, and
    // the text and bytes of a default record and of a filled record.
    const struct
    {
        const char *name;
        message_row_check::Reader read;
        QString label;
        // What a default-constructed record prints and writes. An empty ByteArray argument reads
        // as this record.
        QString nullRecordText;
        QByteArray nullRecordBytes;
        // A non-default record, taken from the samples or from a constructor given true, so that
        // the filled case differs from the empty one.
        QString filledRecordText;
        QByteArray filledRecordBytes;
    } events[] = {
        {"DirectoryServerOptionsChangedEvent", readerOf<DirectoryServerOptionsChangedEvent>(),
         QStringLiteral("m_directoryServerOptions"), DirectoryServerOptions().toString(),
         DirectoryServerOptions().toByteArray(), permission_option_message_samples::sampleDirectoryOptions().toString(),
         permission_option_message_samples::sampleDirectoryOptions().toByteArray()},
        {"ServerSslOptionsChangedEvent", readerOf<ServerSslOptionsChangedEvent>(), QStringLiteral("m_serverSslOptions"),
         ServerSslOptions().toString(), ServerSslOptions().toByteArray(),
         permission_option_message_samples::sampleSslOptions().toString(),
         permission_option_message_samples::sampleSslOptions().toByteArray()},
        {"PushNotificationOptionsChangedEvent", readerOf<PushNotificationOptionsChangedEvent>(),
         QStringLiteral("m_pushNotificationOptions"), PushNotificationOptions().toString(),
         PushNotificationOptions().toByteArray(), PushNotificationOptions(true).toString(),
         PushNotificationOptions(true).toByteArray()},
        {"SmtpServerOptionsChangedEvent", readerOf<SmtpServerOptionsChangedEvent>(),
         QStringLiteral("m_smtpServerOptions"), SmtpServerOptions().toString(), SmtpServerOptions().toByteArray(),
         permission_option_message_samples::sampleSmtpOptions().toString(),
         permission_option_message_samples::sampleSmtpOptions().toByteArray()},
        {"UserSelfRegistrationOptionsChangedEvent", readerOf<UserSelfRegistrationOptionsChangedEvent>(),
         QStringLiteral("m_userSelfRegistrationOptions"), UserSelfRegistrationOptions().toString(),
         UserSelfRegistrationOptions().toByteArray(), UserSelfRegistrationOptions(true, false).toString(),
         UserSelfRegistrationOptions(true, false).toByteArray()},
    };
    for (const auto &e : events) {
        // Names the event in any failure message from the checks below.
        SCOPED_TRACE(e.name);
        const QString name = QString::fromLatin1(e.name);
        {
            LogCapture log;
            // A single empty ByteArray makes the event valid, holding the default record.
            const ArgList emptyRecord = argsOf([](ArgList *a) { a->appendByteArray(QByteArray()); });
            const message_row_check::Outcome outcome = e.read(emptyRecord);
            EXPECT_FALSE(outcome.isNull);
            EXPECT_EQ(outcome.text, QStringLiteral("%1[%2=%3]").arg(name, e.label, e.nullRecordText));
            const ArgList written = argsOf([&](ArgList *a) { a->appendByteArray(e.nullRecordBytes); });
            // The event writes back the default record's own bytes, not the empty ByteArray it was
            // read from.
            EXPECT_EQ(outcome.writtenArgs, written.toByteArray());
            EXPECT_FALSE(log.contains(QStringLiteral("Wrong args:")));
        }
        {
            LogCapture log;
            // A trailing Int32 after the filled record is ignored. The text and the list written
            // back hold only the record, and the log stays empty.
            const ArgList args = argsOf([&](ArgList *a) { a->appendByteArray(e.filledRecordBytes); a->appendInt32(1); });
            const message_row_check::Outcome outcome = e.read(args);
            EXPECT_FALSE(outcome.isNull);
            EXPECT_EQ(outcome.text, QStringLiteral("%1[%2=%3]").arg(name, e.label, e.filledRecordText));
            const ArgList written = argsOf([&](ArgList *a) { a->appendByteArray(e.filledRecordBytes); });
            EXPECT_EQ(outcome.writtenArgs, written.toByteArray());
            EXPECT_TRUE(log.messages().isEmpty());
        }
        // With no arguments at all, or a String where the record belongs, the event is null,
        // prints as Null and logs a critical 'Wrong args:' line.
        for (const ArgList &bad : {ArgList(), argsOf([](ArgList *a) { a->appendString(QStringLiteral("x")); })}) {
            LogCapture log;
            const message_row_check::Outcome outcome = e.read(bad);
            EXPECT_TRUE(outcome.isNull);
            EXPECT_EQ(outcome.text, name + QStringLiteral("[Null]"));
            EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Wrong args:")));
        }
    }
}

// The option records carry their secrets in full on the wire; the texts show
// their lengths only, and the types that carry them give only their names for
// logs.
TEST(ServerOptionEvents, SecretsTravelButNeverPrint)
{
    // Five messages that each carry a sample options record holding passwords or key material. One
    // is a response and one a request about directory options; the other three are events.
    const QList<std::shared_ptr<NetworkMessage>> carriers = {
        std::make_shared<DirectoryServerOptionsResponse>(5, ResponseError(),
                                                         permission_option_message_samples::sampleDirectoryOptions()),
        std::make_shared<SetDirectoryServerOptionsRequest>(5, permission_option_message_samples::sampleDirectoryOptions(),
                                                           true),
        std::make_shared<DirectoryServerOptionsChangedEvent>(permission_option_message_samples::sampleDirectoryOptions()),
        std::make_shared<ServerSslOptionsChangedEvent>(permission_option_message_samples::sampleSslOptions()),
        std::make_shared<SmtpServerOptionsChangedEvent>(permission_option_message_samples::sampleSmtpOptions()),
    };
    for (const auto &message : carriers) {
        SCOPED_TRACE(message->type().name().toStdString());
        // These types are marked not for logs, so toLogString gives the type's name and nothing of
        // the record.
        EXPECT_TRUE(message->type().isNotForLogs());
        EXPECT_EQ(message->toLogString(), message->type().name());
        // None of the sample secret strings may appear in the full text either.
        for (const char *secret : {"ldap-pw-1", "smtp-pw-1", "key-material", "key-pw-1"})
            EXPECT_FALSE(message->toString().contains(QLatin1String(secret)));
        // The message is written uncompressed and read back through the generic factory. The
        // argument lists must then match byte for byte, so the secrets survive the trip.
        const std::unique_ptr<NetworkMessage> read(NetworkMessage::createFromByteArray(message->toByteArray(false)));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->toArgs().toByteArray(), message->toArgs().toByteArray());
    }
    // Reading the argument lists back with fromArgs yields each secret in full. Indexes 1, 4 and 3
    // are the request, the SMTP event and the SSL event in the list above.
    EXPECT_EQ(SetDirectoryServerOptionsRequest::fromArgs(carriers.at(1)->toArgs()).directoryServerOptions().adminPassword(),
              QStringLiteral("ldap-pw-1"));
    EXPECT_EQ(SmtpServerOptionsChangedEvent::fromArgs(carriers.at(4)->toArgs()).smtpServerOptions().password(),
              QStringLiteral("smtp-pw-1"));
    EXPECT_EQ(ServerSslOptionsChangedEvent::fromArgs(carriers.at(3)->toArgs()).serverSslOptions().privateKeyPassword(),
              QStringLiteral("key-pw-1"));

    // A record that does not arrive leaves the secret out of the log line.
    LogCapture log;
    // A String stands in place of the SMTP record and holds the sample password, so the log line
    // can be checked for it.
    const ArgList smtpAsString = argsOf([](ArgList *a) { a->appendString(QStringLiteral("smtp-pw-1")); });
    EXPECT_TRUE(SmtpServerOptionsChangedEvent::fromArgs(smtpAsString).isNull());
    // The refused argument is named in the log by its position and as hidden, not printed.
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("(argument 0 hidden)")));
    EXPECT_FALSE(log.contains(QStringLiteral("smtp-pw-1")));

    // These four types must not carry the not-for-logs mark.
    for (NetworkMessageType type : {NetworkMessageType::PushNotificationOptionsChangedEvent,
                                    NetworkMessageType::UserSelfRegistrationOptionsChangedEvent,
                                    NetworkMessageType::SendTestEmailRequest, NetworkMessageType::ServerCrashReportsResponse})
        EXPECT_FALSE(type.isNotForLogs()) << type.name().toStdString();
}

TEST(ServerMaintenanceMessages, TextsAndRefusal)
{
    // Messages built in code, each with the text it must print. Default-constructed ones print as
    // Null, except SetDirectoryServerOptionsRequest, whose default prints its fields with id 0 and
    // a Null options record.
    const struct
    {
        std::shared_ptr<NetworkMessage> message;
        QString text;
    } cases[] = {
        {std::make_shared<ServerCrashReportsRequest>(), QStringLiteral("ServerCrashReportsRequest[Null]")},
        {std::make_shared<ServerCrashReportsResponse>(2, QStringList{QStringLiteral("a"), QStringLiteral("b")}),
         QStringLiteral("ServerCrashReportsResponse[m_requestId=2, m_error=%1, error()=%1, m_crashReports.size()=2]")
             .arg(kNoError)},
        {std::make_shared<DirectoryServerOptionsRequest>(), QStringLiteral("DirectoryServerOptionsRequest[Null]")},
        {std::make_shared<SetDirectoryServerOptionsRequest>(),
         QStringLiteral("SetDirectoryServerOptionsRequest[requestId()=0, "
                        "m_directoryServerOptions=DirectoryServerOptions[Null], m_changeAdminPassword=false]")},
        {std::make_shared<SendTestEmailRequest>(4, QStringLiteral("a@example.org")),
         QStringLiteral("SendTestEmailRequest[requestId()=4, m_recipientEmailAddress=a@example.org]")},
        {std::make_shared<SendTestEmailResponse>(4, QStringLiteral("SmtpClient::send failed")),
         QStringLiteral("SendTestEmailResponse[m_requestId=4, m_error=%1, m_errorText=SmtpClient::send failed]")
             .arg(kNoError)},
        {std::make_shared<PushNotificationOptionsChangedEvent>(), QStringLiteral("PushNotificationOptionsChangedEvent[Null]")},
        {std::make_shared<DeleteServerCrashReportsResponse>(), QStringLiteral("DeleteServerCrashReportsResponse[Null]")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.message->toString(), c.text);

    // The outcome of a test mail travels in its text alone.
    EXPECT_EQ(SendTestEmailResponse(4, QString()).toArgs().count(), 2);
    // A response built from an id and a text has a default error. Only the id and the text go into
    // its two arguments.
    EXPECT_EQ(SendTestEmailResponse(4, QString()).error(), ResponseError());
    // The crash-reports response also writes two arguments, the id and the report list, with no
    // error argument.
    EXPECT_EQ(ServerCrashReportsResponse(4, {}).toArgs().count(), 2);

    // An error made from a text alone, handed to createErrorResponse as the refusal.
    const ResponseError denied(QStringLiteral("Permission denied."));
    const QSharedPointer<Response> refusal =
        NetworkMessage::createErrorResponse(DeleteServerCrashReportsRequest(17), denied);
    // For a delete-crash-reports request, the factory builds the matching response type and gives
    // it the error.
    ASSERT_FALSE(refusal.isNull());
    EXPECT_EQ(refusal->type(), NetworkMessageType::DeleteServerCrashReportsResponse);
    EXPECT_EQ(refusal->error(), denied);
    // For each of these four requests, createErrorResponse returns null.
    const std::shared_ptr<Request> unanswered[] = {
        std::make_shared<ServerCrashReportsRequest>(17, 5),
        std::make_shared<DirectoryServerOptionsRequest>(17),
        std::make_shared<SetDirectoryServerOptionsRequest>(17, DirectoryServerOptions(), false),
        std::make_shared<SendTestEmailRequest>(17, QString()),
    };
    for (const auto &request : unanswered)
        EXPECT_TRUE(NetworkMessage::createErrorResponse(*request, denied).isNull());
}

TEST(ServerMaintenanceMessages, RoundTrips)
{
    // The type numbers are passed as plain ints, and the test expects checkRoundTrips to hand back
    // exactly the same set.
    const std::set<int> types{257, 258, 259, 260, 319, 320, 321, 322, 323, 328, 333, 340, 341, 342, 347};
    EXPECT_EQ(message_round_trip_check::checkRoundTrips(types), types);
}

} // namespace client_server_protocol::server_option_maintenance_messages_test
