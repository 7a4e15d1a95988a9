/*
 * Checks how the permission and server-option messages read themselves from argument lists, how
 * they print, and how they handle secrets. Two table tests build Row entries and hand each one to
 * message_row_check::checkRow. A Row holds a reader, the raw args, whether the result should be
 * Null and the expected text, and where set an expected warning and the args the read message
 * writes back. Round-trip tests write requests with toArgs and read them back with fromArgs. The
 * last test checks that messages carrying passwords and key material transfer them in full but
 * keep them out of their printed and logged text.
 */
#include "message_row_check.h"
#include "network_message_samples.h"
#include "permission_option_message_samples.h"
#include "protocol_test_printers.h"

#include "qtaux/qtaux_core/serialization/arg_map.h"

#include <gtest/gtest.h>

#include <memory>

namespace client_server_protocol::permission_option_messages_test {

using message_row_check::argsOf;
using message_row_check::readerOf;
using message_row_check::Row;

// Text of a default ResponseError; rows that give an empty byte array as the error field expect
// this text, so an empty error reads as NoError.
const QString kNoError = QStringLiteral("ResponseError[m_errorCode.name()=NoError, m_errorText=]");

// Passes the same state to all seven constructor slots, as a uniform base that single setters then
// vary.
GlobalPermissions allGlobal(PermissionState state)
{
    return GlobalPermissions(state, state, state, state, state, state, state);
}

TEST(BasicPermissionMessages, ReadingRules)
{
    // An ArgMap holding only keys 2 and 7. The expected value sets public-room creation and web
    // API token renewal and leaves the rest Inherited, so keys absent from the map read as
    // Inherited.
    ArgMap partialMap;
    partialMap.setInt8(2, PermissionState::Denied);
    partialMap.setInt8(7, PermissionState::Granted);
    GlobalPermissions partial = allGlobal(PermissionState::Inherited);
    partial.setCanCreatePublicRoom(PermissionState::Denied);
    partial.setCanRenewWebApiAccessToken(PermissionState::Granted);
    // The older global layer is a bare list of two bools, not an ArgMap. The expected value has
    // only private-room creation Denied and all else Granted, so this form leaves no permission
    // Inherited.
    ArgList legacy;
    legacy.appendBool(false);
    legacy.appendBool(true);
    GlobalPermissions fromLegacy = allGlobal(PermissionState::Granted);
    fromLegacy.setCanCreatePrivateRoom(PermissionState::Denied);
    // Serialized once so the private-layer row lambda can capture it by reference.
    const QByteArray roomBytes = permission_option_message_samples::sampleRoomPermissions().toByteArray();
    // Example from the first row: Int32 5 plus a stray Int64 reads as a non-Null request with no
    // warning, and it writes back only Int32 5, so trailing extra args are dropped. An id written
    // as Int64 or missing makes the read Null with a "Wrong args:" warning.
    const Row rows[] = {
        {"read with more", readerOf<BasicGlobalPermissionsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(1); }), false,
         QStringLiteral("BasicGlobalPermissionsRequest[requestId()=5]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); })},
        {"read whose id is an Int64", readerOf<BasicPublicRoomPermissionsRequest>(),
         argsOf([](ArgList *a) { a->appendInt64(5); }), true,
         QStringLiteral("BasicPublicRoomPermissionsRequest[Null]"), "Wrong args:"},
        {"read without id", readerOf<BasicPrivateRoomPermissionsRequest>(), ArgList(), true,
         QStringLiteral("BasicPrivateRoomPermissionsRequest[Null]"), "Wrong args:"},
        {"global layer lacking keys", readerOf<SetBasicGlobalPermissionsRequest>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(partialMap.toByteArray()); }), false,
         QStringLiteral("SetBasicGlobalPermissionsRequest[m_basicGlobalPermissions=%1]").arg(partial.toString()),
         nullptr, argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(partial.toByteArray()); })},
        {"global layer in the older form", readerOf<SetBasicGlobalPermissionsRequest>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(legacy.toByteArray()); }), false,
         QStringLiteral("SetBasicGlobalPermissionsRequest[m_basicGlobalPermissions=%1]").arg(fromLegacy.toString()),
         nullptr, argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(fromLegacy.toByteArray()); })},
        {"public layer empty", readerOf<SetBasicPublicRoomPermissionsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("SetBasicPublicRoomPermissionsRequest[m_basicPublicRoomPermissions=%1]")
             .arg(RoomPermissions().toString()),
         nullptr, argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(RoomPermissions().toByteArray()); })},
        {"public layer of no ArgMap", readerOf<SetBasicPublicRoomPermissionsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray("\xff\xff\xff"); }), true,
         QStringLiteral("SetBasicPublicRoomPermissionsRequest[Null]"), "Wrong args:"},
        {"private layer", readerOf<SetBasicPrivateRoomPermissionsRequest>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(roomBytes); }), false,
         QStringLiteral("SetBasicPrivateRoomPermissionsRequest[m_basicPrivateRoomPermissions=%1]")
             .arg(permission_option_message_samples::sampleRoomPermissions().toString())},
        {"private layer as String", readerOf<SetBasicPrivateRoomPermissionsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QString()); }), true,
         QStringLiteral("SetBasicPrivateRoomPermissionsRequest[Null]"), "Wrong args:"},
        {"set response with empty error", readerOf<SetBasicGlobalPermissionsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("SetBasicGlobalPermissionsResponse[m_requestId=5, m_error=%1]").arg(kNoError)},
        {"set response of one", readerOf<SetBasicPrivateRoomPermissionsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); }), true,
         QStringLiteral("SetBasicPrivateRoomPermissionsResponse[Null]"), "Wrong args:"},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

// Round trips room and global permissions through toArgs and fromArgs; the public-room case
// compares both bytes and text, so a field lost in either form fails.
TEST(BasicPermissionMessages, EveryRoomStateComesBack)
{
    // Each state in turn differs from all the others, so a state written to or
    // read from the wrong key shows.
    for (PermissionState odd : {PermissionState::Denied, PermissionState::Granted}) {
        // Picks the opposite uniform base on each pass, so every room key is written once as
        // Granted and once as Denied.
        const RoomPermissions base = odd == PermissionState::Denied ? RoomPermissions::allGranted()
                                                                    : RoomPermissions::allDenied();
        const SetBasicPublicRoomPermissionsRequest request(5, base);
        const SetBasicPublicRoomPermissionsRequest read = SetBasicPublicRoomPermissionsRequest::fromArgs(request.toArgs());
        EXPECT_EQ(read.basicPublicRoomPermissions().toByteArray(), base.toByteArray());
        EXPECT_EQ(read.basicPublicRoomPermissions().toString(), base.toString());
    }
    const RoomPermissions sample = permission_option_message_samples::sampleRoomPermissions();
    EXPECT_EQ(SetBasicPrivateRoomPermissionsRequest::fromArgs(SetBasicPrivateRoomPermissionsRequest(5, sample).toArgs())
                  .basicPrivateRoomPermissions()
                  .toString(),
              sample.toString());
    // Global permissions are compared with operator== rather than by text.
    const GlobalPermissions global = permission_option_message_samples::sampleGlobalPermissions();
    EXPECT_EQ(SetBasicGlobalPermissionsRequest::fromArgs(SetBasicGlobalPermissionsRequest(5, global).toArgs())
                  .basicGlobalPermissions(),
              global);
}

// The same row table as the permission rules, here for the SMTP, SSL, push, test-push and
// self-registration messages.
TEST(ServerOptionMessages, ReadingRules)
{
    // Samples built once and captured by reference in the row lambdas below.
    const SmtpServerOptions smtp = permission_option_message_samples::sampleSmtpOptions();
    const ServerSslOptions ssl = permission_option_message_samples::sampleSslOptions();
    // Target 7 reads as a non-Null TestPushNotificationRequest with target Unknown, while a
    // missing target gives isNull=true with target SenderOnly. Record bytes that are not an
    // ArgList leave the SMTP request non-Null but with a Null record, and the two warnings are
    // expected in turn. For the SSL rows the warning is expected to hide argument 1, and the last
    // field passes the sample key password.
    const Row rows[] = {
        {"read with more", readerOf<SmtpServerOptionsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QStringLiteral("x")); }), false,
         QStringLiteral("SmtpServerOptionsRequest[requestId()=5]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); })},
        {"read whose id is an Int64", readerOf<ServerSslOptionsRequest>(), argsOf([](ArgList *a) { a->appendInt64(5); }),
         true, QStringLiteral("ServerSslOptionsRequest[Null]"), "Wrong args:"},
        {"test push of one", readerOf<TestPushNotificationRequest>(), argsOf([](ArgList *a) { a->appendInt32(3); }),
         true, QStringLiteral("TestPushNotificationRequest[isNull=true, requestId=0, target=SenderOnly]"),
         "Wrong args:"},
        {"test push to target 7", readerOf<TestPushNotificationRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(3); a->appendInt32(7); }), false,
         QStringLiteral("TestPushNotificationRequest[isNull=false, requestId=3, target=Unknown]")},
        {"smtp record of no record", readerOf<SetSmtpServerOptionsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray("\x01"); }), false,
         QStringLiteral("SetSmtpServerOptionsRequest[requestId()=5, m_smtpServerOptions=SmtpServerOptions[Null]]"),
         "Cannot create ArgList", argsOf([](ArgList *a) {
             // Written back as the bytes of an empty SmtpServerOptions, not as the raw input byte.
             a->appendInt32(5); a->appendByteArray(SmtpServerOptions().toByteArray());
         }),
         "Wrong args:"},
        {"smtp record", readerOf<SetSmtpServerOptionsRequest>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(smtp.toByteArray()); }), false,
         QStringLiteral("SetSmtpServerOptionsRequest[requestId()=5, m_smtpServerOptions=%1]").arg(smtp.toString())},
        {"smtp request without record", readerOf<SetSmtpServerOptionsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); }), true,
         QStringLiteral("SetSmtpServerOptionsRequest[requestId()=0, m_smtpServerOptions=SmtpServerOptions[Null]]"),
         "Wrong args:"},
        {"ssl without flag", readerOf<SetServerSslOptionsRequest>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(ssl.toByteArray()); }), true,
         QStringLiteral("SetServerSslOptionsRequest[requestId()=0, m_serverSslOptions=ServerSslOptions[Null], "
                        "m_changePrivateKeyPassword=false]"),
         "(argument 1 hidden)", std::nullopt, "key-pw-1"},
        {"ssl with an Int8 flag", readerOf<SetServerSslOptionsRequest>(), argsOf([&](ArgList *a) {
             // The password-change flag must be a Bool, as in the next row; an Int8 here makes the
             // whole read Null with id 0.
             a->appendInt32(5); a->appendByteArray(ssl.toByteArray()); a->appendInt8(1);
         }),
         true,
         QStringLiteral("SetServerSslOptionsRequest[requestId()=0, m_serverSslOptions=ServerSslOptions[Null], "
                        "m_changePrivateKeyPassword=false]"),
         "Wrong args:", std::nullopt, "key-pw-1"},
        {"ssl", readerOf<SetServerSslOptionsRequest>(), argsOf([&](ArgList *a) {
             a->appendInt32(5); a->appendByteArray(ssl.toByteArray()); a->appendBool(true);
         }),
         false,
         QStringLiteral("SetServerSslOptionsRequest[requestId()=5, m_serverSslOptions=%1, "
                        "m_changePrivateKeyPassword=true]")
             .arg(ssl.toString())},
        {"read response of two", readerOf<SmtpServerOptionsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), true,
         QStringLiteral("SmtpServerOptionsResponse[Null, m_smtpServerOptions=SmtpServerOptions[Null]]"),
         "Wrong args:"},
        {"push response", readerOf<PushNotificationOptionsResponse>(), argsOf([](ArgList *a) {
             // The empty error field reads as NoError, and the options record follows as the third
             // argument.
             a->appendInt32(5); a->appendByteArray(QByteArray());
             a->appendByteArray(PushNotificationOptions(true).toByteArray());
         }),
         false,
         QStringLiteral("PushNotificationOptionsResponse[m_requestId=5, m_error=%1, m_pushNotificationOptions=%2]")
             .arg(kNoError, PushNotificationOptions(true).toString())},
        {"set response", readerOf<SetUserSelfRegistrationOptionsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("SetUserSelfRegistrationOptionsResponse[m_requestId=5, m_error=%1]").arg(kNoError)},
        {"test push response of one", readerOf<TestPushNotificationResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); }), true, QStringLiteral("TestPushNotificationResponse[Null]"),
         "Wrong args:"},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

// Default-built messages mostly print [Null]. The SMTP and push set requests instead print id 0
// and a Null record, and the self-registration response adds its Null record. A ResponseError
// built from text alone prints as CommonError.
TEST(PermissionAndOptionMessages, Texts)
{
    // Cases are held through the NetworkMessage base, so toString is called through that pointer.
    const struct
    {
        std::shared_ptr<NetworkMessage> message;
        QString text;
    } cases[] = {
        {std::make_shared<SetBasicPrivateRoomPermissionsRequest>(), QStringLiteral("SetBasicPrivateRoomPermissionsRequest[Null]")},
        {std::make_shared<SetBasicGlobalPermissionsRequest>(9, allGlobal(PermissionState::Granted)),
         QStringLiteral("SetBasicGlobalPermissionsRequest[m_basicGlobalPermissions=%1]")
             .arg(allGlobal(PermissionState::Granted).toString())},
        {std::make_shared<SetBasicPublicRoomPermissionsResponse>(), QStringLiteral("SetBasicPublicRoomPermissionsResponse[Null]")},
        {std::make_shared<SetBasicPublicRoomPermissionsResponse>(9, ResponseError(QStringLiteral("Permission denied."))),
         QStringLiteral("SetBasicPublicRoomPermissionsResponse[m_requestId=9, m_error=ResponseError["
                        "m_errorCode.name()=CommonError, m_errorText=Permission denied.]]")},
        {std::make_shared<BasicGlobalPermissionsRequest>(), QStringLiteral("BasicGlobalPermissionsRequest[Null]")},
        {std::make_shared<UserSelfRegistrationOptionsRequest>(), QStringLiteral("UserSelfRegistrationOptionsRequest[Null]")},
        {std::make_shared<SetSmtpServerOptionsRequest>(),
         QStringLiteral("SetSmtpServerOptionsRequest[requestId()=0, m_smtpServerOptions=SmtpServerOptions[Null]]")},
        {std::make_shared<SetPushNotificationOptionsRequest>(),
         QStringLiteral("SetPushNotificationOptionsRequest[requestId()=0, "
                        "m_pushNotificationOptions=PushNotificationOptions[Null]]")},
        {std::make_shared<UserSelfRegistrationOptionsResponse>(),
         QStringLiteral("UserSelfRegistrationOptionsResponse[Null, "
                        "m_userSelfRegistrationOptions=UserSelfRegistrationOptions[Null]]")},
        {std::make_shared<TestPushNotificationRequest>(4, TestPushNotificationRequest::AllUsers),
         QStringLiteral("TestPushNotificationRequest[isNull=false, requestId=4, target=AllUsers]")},
        {std::make_shared<SetUserSelfRegistrationOptionsResponse>(), QStringLiteral("SetUserSelfRegistrationOptionsResponse[Null]")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.message->toString(), c.text);
}

// The SMTP password, the TLS key and its password travel in full, print
// masked, and the four types that carry them give only their names for logs.
TEST(ServerOptionMessages, SecretsTravelButNeverPrint)
{
    // The four secret-carrying types. Their samples hold the SMTP password and key password read
    // back at the end of this test.
    const QList<std::shared_ptr<NetworkMessage>> carriers = {
        std::make_shared<SetSmtpServerOptionsRequest>(5, permission_option_message_samples::sampleSmtpOptions()),
        std::make_shared<SmtpServerOptionsResponse>(5, ResponseError(), permission_option_message_samples::sampleSmtpOptions()),
        std::make_shared<SetServerSslOptionsRequest>(5, permission_option_message_samples::sampleSslOptions(), true),
        std::make_shared<ServerSslOptionsResponse>(5, ResponseError(), permission_option_message_samples::sampleSslOptions()),
    };
    for (const auto &message : carriers) {
        SCOPED_TRACE(message->type().name().toStdString());
        // Logs get only the type name, not even the masked text.
        EXPECT_TRUE(message->type().isNotForLogs());
        EXPECT_EQ(message->toLogString(), message->type().name());
        // Each secret string must be absent from toString for every carrier, whether or not that
        // carrier holds it.
        for (const char *secret : {"smtp-pw-1", "key-material", "key-pw-1"})
            EXPECT_FALSE(message->toString().contains(QLatin1String(secret)));
        // Round trip through the byte form using the type dispatch in createFromByteArray; the
        // returned pointer is owned by the unique_ptr.
        const std::unique_ptr<NetworkMessage> read(NetworkMessage::createFromByteArray(message->toByteArray(false)));
        // ASSERT leaves the test on a null result, because the next line dereferences it.
        ASSERT_TRUE(read);
        // Matching args prove the secrets survive transport even though the printed text hides
        // them.
        EXPECT_EQ(read->toArgs().toByteArray(), message->toArgs().toByteArray());
    }
    // The typed getters return the plain secret values taken from the args.
    const SetServerSslOptionsRequest ssl = SetServerSslOptionsRequest::fromArgs(carriers.at(2)->toArgs());
    EXPECT_EQ(ssl.serverSslOptions().privateKeyPassword(), QStringLiteral("key-pw-1"));
    EXPECT_TRUE(ssl.changePrivateKeyPassword());
    const SmtpServerOptionsResponse smtp = SmtpServerOptionsResponse::fromArgs(carriers.at(1)->toArgs());
    EXPECT_EQ(smtp.smtpServerOptions().password(), QStringLiteral("smtp-pw-1"));

    // Other option and permission types stay loggable, so only the four carriers above are marked
    // not for logs.
    for (NetworkMessageType type : {NetworkMessageType::SetPushNotificationOptionsRequest,
                                    NetworkMessageType::UserSelfRegistrationOptionsResponse,
                                    NetworkMessageType::SetBasicGlobalPermissionsRequest})
        EXPECT_FALSE(type.isNotForLogs()) << type.name().toStdString();
}

} // namespace client_server_protocol::permission_option_messages_test
