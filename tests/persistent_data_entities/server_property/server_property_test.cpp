/*
 * Exercises the server-property record: a type tag (ServerPropertyType) plus a byte payload.
 * Records are built by the fromX factories or by fromTypeAndData, and read back by the toX
 * converters. The tests check how the tag maps to ints and names, and its critical logs for values
 * outside the set. They also check that fromTypeAndData rewrites unreadable or legacy bytes into
 * the canonical encoding of what the reader returns, that every type survives a store-and-reload
 * cycle, and that converters of another type give null or all-granted values. A LogCapture is held
 * around each check so that both expected and absent log output can be asserted.
 */
#include "persistent_data_entities/permissions/global_permissions.h"
#include "persistent_data_entities/permissions/room_permissions.h"
#include "persistent_data_entities/server_options/directory_server_options.h"
#include "persistent_data_entities/server_options/push_notification_options.h"
#include "persistent_data_entities/server_options/self_signed_ssl_certificate_options.h"
#include "persistent_data_entities/server_options/server_ssl_options.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"
#include "persistent_data_entities/server_options/user_self_registration_options.h"
#include "persistent_data_entities/server_property/server_property.h"
#include "persistent_data_entities/server_property/web_api_access_tokens.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include "log_capture.h"

#include <gtest/gtest.h>

namespace {

// Two bytes that the list readers reject; the tests rely only on their failing to parse.
const QByteArray kNotAList("\xFF\xFE", 2);

} // namespace

// Each listed value must map to itself and to its name without logging. Value 5 is not in the set,
// so it is probed below with the out-of-range values.
TEST(ServerPropertyType, MembersNamesAndFallbacks)
{
    const QList<QPair<int, QString>> members{
        {0, QStringLiteral("Undefined")},
        {1, QStringLiteral("BasicGlobalPermissions")},
        {2, QStringLiteral("WebApiAccessTokens")},
        {3, QStringLiteral("BasicPublicRoomPermissions")},
        {4, QStringLiteral("BasicPrivateRoomPermissions")},
        {6, QStringLiteral("ServerSslOptions")},
        {7, QStringLiteral("PushNotificationOptions")},
        {8, QStringLiteral("DirectoryServerOptions")},
        {9, QStringLiteral("SmtpServerOptions")},
        {10, QStringLiteral("UserSelfRegistrationOptions")},
        {11, QStringLiteral("KestroServerId")},
        {12, QStringLiteral("SelfSignedSslCertificateOptions")},
    };
    // Held across the whole loop, so any message from a valid conversion fails the final isEmpty
    // check.
    LogCapture log;
    for (const auto &member : members) {
        EXPECT_EQ(ServerPropertyType::fromInt(member.first).toInt(), member.first);
        EXPECT_EQ(ServerPropertyType::fromInt(member.first).name(), member.second);
    }
    EXPECT_TRUE(log.messages().isEmpty());

    // Values below, inside the gap of and above the set: each falls back to Undefined and logs the
    // rejected number as critical.
    for (int outside : {5, 13, -1, 255}) {
        // A fresh capture per value, so each contains() check sees only that value's message.
        LogCapture outsideLog;
        EXPECT_EQ(ServerPropertyType::fromInt(outside), ServerPropertyType::Undefined);
        EXPECT_TRUE(outsideLog.contains(QtCriticalMsg, QStringLiteral("Unexpected value: %1").arg(outside)));
    }
    LogCapture nameLog;
    // Building the tag straight from quint8 skips fromInt's fallback, so name() meets the raw 5,
    // prints it as digits and logs critical.
    EXPECT_EQ(ServerPropertyType(quint8(5)).name(), QStringLiteral("5"));
    EXPECT_TRUE(nameLog.contains(QtCriticalMsg, QStringLiteral("Unexpected m_value: 5")));
}

TEST(ServerProperty, NullPropertyAndUndefinedType)
{
    LogCapture log;
    const ServerProperty null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.type(), ServerPropertyType::Undefined);
    EXPECT_TRUE(null.data().isEmpty());
    EXPECT_EQ(null.toString(), QStringLiteral("ServerProperty[Null]"));
    // Undefined drops the payload: "xyz" still yields a property equal to the default-constructed
    // null one, with no log.
    EXPECT_EQ(ServerProperty::fromTypeAndData(ServerPropertyType::Undefined, "xyz"), null);
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(ServerProperty, UnknownTypeIsUnhandled)
{
    LogCapture log;
    // Tag 5 is not a type that fromTypeAndData handles, so it logs "Unhandled:" as critical and
    // returns a null property.
    const ServerProperty property = ServerProperty::fromTypeAndData(ServerPropertyType(quint8(5)), "abc");
    EXPECT_TRUE(property.isNull());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unhandled:")));
}

TEST(ServerProperty, ServerIdKeepsItsBytesAndPrintsThemInHex)
{
    LogCapture log;
    // Empty, one-byte and 1000-byte ids: the server id is kept unparsed, so any length passes
    // through and even an empty id gives a non-null property.
    for (const QByteArray &id : {QByteArray(), QByteArray("\x01", 1), QByteArray(1000, '\xAB')}) {
        const ServerProperty property = ServerProperty::fromTypeAndData(ServerPropertyType::KestroServerId, id);
        EXPECT_FALSE(property.isNull());
        EXPECT_EQ(property.data(), id);
        EXPECT_EQ(property.toKestroServerId(), id);
    }
    // toString prints the id as lower-case hex: bytes 0x01, 0xAB give "01ab".
    EXPECT_EQ(ServerProperty::fromKestroServerId(QByteArray("\x01\xAB", 2)).toString(),
              QStringLiteral("ServerProperty[m_type=KestroServerId, QString(toKestroServerId().toHex())=01ab]"));
    EXPECT_TRUE(log.messages().isEmpty());
}

// Each block feeds bytes that fail parsing and checks that the stored data is the encoding of
// whatever that type's reader returns on failure, which differs by type.
TEST(ServerProperty, UnreadableDataBecomesTheCanonicalFormOfTheReadersFailureValue)
{
    {
        LogCapture log;
        const ServerProperty property =
            ServerProperty::fromTypeAndData(ServerPropertyType::PushNotificationOptions, kNotAList);
        // Exactly one entry: the parse failure, with nothing more logged while the fallback is
        // re-encoded.
        EXPECT_EQ(log.entries().size(), 1);
        // The push reader fails to a default record, not a null one, so its non-empty encoding is
        // stored and reads back with notifications off.
        EXPECT_EQ(property.data(), PushNotificationOptions().toByteArray());
        const PushNotificationOptions options = property.toPushNotificationOptions();
        EXPECT_FALSE(options.isNull());
        EXPECT_FALSE(options.isPushNotificationsEnabled());
    }
    {
        LogCapture log;
        const ServerProperty property =
            ServerProperty::fromTypeAndData(ServerPropertyType::DirectoryServerOptions, kNotAList);
        EXPECT_EQ(log.entries().size(), 1);
        EXPECT_FALSE(property.isNull());
        // Directory options fail to a null record, which encodes as empty bytes; the property
        // stays non-null because its type is set.
        EXPECT_TRUE(property.data().isEmpty());
        // Cleared so that the next check proves reading the empty data back logs nothing.
        log.clear();
        EXPECT_TRUE(property.toDirectoryServerOptions().isNull());
        EXPECT_TRUE(log.messages().isEmpty());
    }
    {
        LogCapture log;
        const ServerProperty property =
            ServerProperty::fromTypeAndData(ServerPropertyType::BasicGlobalPermissions, kNotAList);
        // Global permissions fail to a default-constructed set whose encoding is stored; read
        // back, it yields allGranted.
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("ArgMap::fromByteArray failed")));
        EXPECT_EQ(property.data().size(), 70);
        EXPECT_EQ(property.data(), GlobalPermissions().toByteArray());
        EXPECT_EQ(property.toBasicGlobalPermissions(), GlobalPermissions::allGranted());
    }
    {
        LogCapture log;
        // The token reader logs "Wrong args", and the failed set stores as empty bytes.
        const ServerProperty property = ServerProperty::fromTypeAndData(ServerPropertyType::WebApiAccessTokens, kNotAList);
        EXPECT_TRUE(property.data().isEmpty());
        EXPECT_TRUE(log.contains(QStringLiteral("Wrong args")));
    }
}

TEST(ServerProperty, FromTypeAndDataRewritesTheLegacyGlobalFormIntoTheCurrentForm)
{
    // A bare list of two bools is the legacy global form; fromTypeAndData re-encodes it instead of
    // keeping the input bytes.
    ArgList legacy;
    legacy.appendBool(false);
    legacy.appendBool(true);
    const ServerProperty property =
        ServerProperty::fromTypeAndData(ServerPropertyType::BasicGlobalPermissions, legacy.toByteArray());
    // The bools false, true come out as allGranted with only private-room creation Denied.
    GlobalPermissions expected = GlobalPermissions::allGranted();
    expected.setCanCreatePrivateRoom(PermissionState::Denied);
    EXPECT_EQ(property.data(), expected.toByteArray());
    EXPECT_EQ(property.toBasicGlobalPermissions(), expected);
}

TEST(ServerProperty, EveryTypeRoundTripsThroughStoredForm)
{
    LogCapture log;
    WebApiAccessTokens tokens;
    tokens.insert(WebApiAccessToken(3, -1, QByteArray(20, 'x')));
    RoomPermissions room;
    room.setCanShareScreen(PermissionState::Denied);
    GlobalPermissions global;
    global.setCanChangePassword(PermissionState::Denied);

    // One property per type except Undefined; the index checks below depend on this order.
    const QList<ServerProperty> properties{
        ServerProperty::fromBasicGlobalPermissions(global),
        ServerProperty::fromWebApiAccessTokens(tokens),
        ServerProperty::fromBasicPublicRoomPermissions(room),
        ServerProperty::fromBasicPrivateRoomPermissions(room),
        ServerProperty::fromServerSslOptions(ServerSslOptions(true, "c", "k", "p")),
        ServerProperty::fromPushNotificationOptions(PushNotificationOptions(false)),
        ServerProperty::fromDirectoryServerOptions(DirectoryServerOptions::defaultOptions()),
        ServerProperty::fromSmtpServerOptions(SmtpServerOptions::defaultOptions()),
        ServerProperty::fromUserSelfRegistrationOptions(UserSelfRegistrationOptions(true, true)),
        ServerProperty::fromKestroServerId("0123456789abcdef"),
        ServerProperty::fromSelfSignedSslCertificateOptions(SelfSignedSslCertificateOptions("c", "k")),
    };
    for (const ServerProperty &property : properties) {
        SCOPED_TRACE(property.type().name().toStdString());
        EXPECT_FALSE(property.isNull());
        // What the storage reads back equals what was written.
        EXPECT_EQ(ServerProperty::fromTypeAndData(property.type(), property.data()), property);
    }

    // Indices follow the list above: 1 tokens, 4 SSL, 5 push, 6 directory, 7 SMTP, 8
    // self-registration, 10 self-signed certificate.
    EXPECT_EQ(properties.at(1).toWebApiAccessTokens().userIdByToken(QByteArray(20, 'x')), 3);
    EXPECT_TRUE(properties.at(4).toServerSslOptions().isUseCaCertificateForSsl());
    EXPECT_FALSE(properties.at(5).toPushNotificationOptions().isPushNotificationsEnabled());
    EXPECT_EQ(properties.at(6).toDirectoryServerOptions().hostPort().port(), 636);
    EXPECT_EQ(properties.at(7).toSmtpServerOptions().smtpServerPort(), 587);
    EXPECT_TRUE(properties.at(8).toUserSelfRegistrationOptions().isEmailVerificationRequired());
    EXPECT_EQ(properties.at(10).toSelfSignedSslCertificateOptions().privateKeyInPem(), QByteArray("k"));
    // On failure, the streamed join prints every captured message.
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
}

TEST(ServerProperty, ToConvertersOfAnotherTypeGiveNullRecordsOrEmptyValues)
{
    LogCapture log;
    const ServerProperty smtp = ServerProperty::fromSmtpServerOptions(SmtpServerOptions::defaultOptions());
    // Both a property of another type and the null property must give the same empty results.
    for (const ServerProperty &property : {smtp, ServerProperty()}) {
        EXPECT_TRUE(property.toPushNotificationOptions().isNull());
        EXPECT_TRUE(property.toServerSslOptions().isNull());
        EXPECT_TRUE(property.toDirectoryServerOptions().isNull());
        EXPECT_TRUE(property.toUserSelfRegistrationOptions().isNull());
        EXPECT_TRUE(property.toSelfSignedSslCertificateOptions().isNull());
        EXPECT_TRUE(property.toWebApiAccessTokens().userIdToTokenMap().isEmpty());
        EXPECT_TRUE(property.toKestroServerId().isEmpty());
        // Permissions of another type lie over all-granted with nothing stored.
        EXPECT_EQ(property.toBasicGlobalPermissions(), GlobalPermissions::allGranted());
        EXPECT_EQ(property.toBasicPrivateRoomPermissions().toString(), RoomPermissions::allGranted().toString());
    }
    // SMTP is checked only on the null property, since smtp itself holds SMTP data.
    EXPECT_TRUE(ServerProperty().toSmtpServerOptions().isNull());
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(ServerProperty, StoredPermissionSetsLieOverAllGranted)
{
    // Room permissions are compared through toString; the expected value applies the same single
    // Denied to allGranted.
    RoomPermissions stored;
    stored.setCanSendNudge(PermissionState::Denied);
    RoomPermissions expected = RoomPermissions::allGranted();
    expected.setCanSendNudge(PermissionState::Denied);
    EXPECT_EQ(ServerProperty::fromBasicPublicRoomPermissions(stored).toBasicPublicRoomPermissions().toString(),
              expected.toString());
    EXPECT_EQ(ServerProperty::fromBasicPrivateRoomPermissions(stored).toBasicPrivateRoomPermissions().toString(),
              expected.toString());
    // A public set is not read as the private one.
    EXPECT_EQ(ServerProperty::fromBasicPublicRoomPermissions(stored).toBasicPrivateRoomPermissions().toString(),
              RoomPermissions::allGranted().toString());

    GlobalPermissions global;
    global.setUiCanSeeTaskBoard(PermissionState::Denied);
    // An explicit Granted matches allGranted's value, so only the Denied entry shows in the
    // expectation.
    global.setCanChangePassword(PermissionState::Granted);
    GlobalPermissions expectedGlobal = GlobalPermissions::allGranted();
    expectedGlobal.setUiCanSeeTaskBoard(PermissionState::Denied);
    EXPECT_EQ(ServerProperty::fromBasicGlobalPermissions(global).toBasicGlobalPermissions(), expectedGlobal);
}

TEST(ServerProperty, EqualityComparesTypeAndBytes)
{
    const ServerProperty a = ServerProperty::fromPushNotificationOptions(PushNotificationOptions(true));
    EXPECT_EQ(a, ServerProperty::fromPushNotificationOptions(PushNotificationOptions(true)));
    EXPECT_NE(a, ServerProperty::fromPushNotificationOptions(PushNotificationOptions(false)));
    // Same bytes, other type.
    EXPECT_NE(ServerProperty::fromKestroServerId(a.data()), a);
    // Both hold empty bytes, but the types Undefined and KestroServerId differ, so the records
    // differ.
    EXPECT_NE(ServerProperty(), ServerProperty::fromKestroServerId(QByteArray()));
}

TEST(ServerProperty, DebugTextShowsTheTypedValueWithSecretsMasked)
{
    // The password must not appear in the text, while the host is printed.
    const ServerProperty smtp = ServerProperty::fromSmtpServerOptions(SmtpServerOptions(
        QStringLiteral("h"), 25, QStringLiteral("u"), QStringLiteral("top-secret"), {}, {}, false, false));
    const QString text = smtp.toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("ServerProperty[m_type=SmtpServerOptions, "
                                               "toSmtpServerOptions()=SmtpServerOptions[m_smtpServerHost=h, ")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("top-secret")));

    WebApiAccessTokens tokens;
    tokens.insert(WebApiAccessToken(1, -1, "secretdigest"));
    const QString tokenText = ServerProperty::fromWebApiAccessTokens(tokens).toString();
    // A token set prints only its entry count, never the token bytes.
    EXPECT_EQ(tokenText, QStringLiteral("ServerProperty[m_type=WebApiAccessTokens, "
                                        "toWebApiAccessTokens()=WebApiAccessTokens[m_userIdToTokenMap.size()=1]]"));

    // The printed value is the converter's output, so a default global set shows as allGranted's
    // text.
    EXPECT_EQ(ServerProperty::fromBasicGlobalPermissions(GlobalPermissions()).toString(),
              QStringLiteral("ServerProperty[m_type=BasicGlobalPermissions, toBasicGlobalPermissions()=")
                  + GlobalPermissions::allGranted().toString() + QLatin1Char(']'));
}
