/*
 * Checks the session records' byte forms and debug text. Snapshot properties go into an ArgMap
 * keyed 1 to 5 and read back with defaults for keys that are absent or of another type. Settings
 * go into an ArgList of three bools, and broken forms of it read as the null record. Session info
 * prints its id hash in hex and its address in dotted form. Each read runs under a LogCapture, so
 * the cases also fix how many critical lines a bad blob logs and what they say.
 */
#include "persistent_data_entities/media/video_coding_format.h"
#include "persistent_data_entities/presence/presence_status.h"
#include "persistent_data_entities/session/client_type.h"
#include "persistent_data_entities/session/ip_v4_address.h"
#include "persistent_data_entities/session/user_session_info.h"
#include "persistent_data_entities/session/user_session_settings.h"
#include "persistent_data_entities/session/user_session_snapshot.h"
#include "persistent_data_entities/session/user_session_snapshot_properties.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_map.h"

#include "log_capture.h"

#include <gtest/gtest.h>

TEST(SessionEnums, OnlyAndroidAndIosAreMobile)
{
    EXPECT_TRUE(ClientType(ClientType::Android).isMobile());
    EXPECT_TRUE(ClientType(ClientType::iOS).isMobile());
    // Every other client type, Unknown included, must report false; streaming the name makes a
    // failure say which type it was.
    for (ClientType type : {ClientType::Unknown, ClientType::Windows, ClientType::MacOS, ClientType::LinuxDesktop,
                            ClientType::Web}) {
        EXPECT_FALSE(type.isMobile()) << type.name().toStdString();
    }
}

TEST(UserSessionSnapshotProperties, BlobWritesAllFiveKeysAndRoundTrips)
{
    ArgMap defaults;
    // Default properties still write all five keys, read here as a raw ArgMap to see the stored
    // types: key 1 an Int8 holding 0, keys 2 and 3 strings, key 4 a byte array, key 5 a bool
    // holding false.
    ASSERT_TRUE(ArgMap::fromByteArray(UserSessionSnapshotProperties().toByteArray(), &defaults));
    // Starts at -1 so that a getInt8 that left it untouched could not pass the check for 0; the
    // bool below starts true for the same reason.
    qint8 clientType = -1;
    EXPECT_TRUE(defaults.getInt8(1, &clientType));
    EXPECT_EQ(clientType, 0);
    QString text;
    EXPECT_TRUE(defaults.getString(2, &text));
    EXPECT_TRUE(defaults.getString(3, &text));
    QByteArray key;
    EXPECT_TRUE(defaults.getByteArray(4, &key));
    bool signedByProduction = true;
    EXPECT_TRUE(defaults.getBool(5, &signedByProduction));
    EXPECT_FALSE(signedByProduction);

    UserSessionSnapshotProperties properties;
    properties.setClientType(ClientType::iOS);
    properties.setClientDeviceToken(QStringLiteral("device"));
    properties.setVoIpDeviceToken(QStringLiteral("voip"));
    properties.setPushNotificationEncryptionKey(QByteArray("\x00\xFFkey", 5));
    properties.setIsClientSignedByProductionCertificate(true);
    LogCapture log;
    // A fully set record must survive the blob unchanged, and its reader must log nothing.
    EXPECT_EQ(UserSessionSnapshotProperties::fromByteArray(properties.toByteArray()), properties);
    EXPECT_TRUE(log.messages().isEmpty());

    // Arguments in order: session id, user id, properties, and last access time in UTC
    // milliseconds.
    const UserSessionSnapshot snapshot(QByteArray("session-id"), 12, properties, 1700000000000);
    EXPECT_FALSE(snapshot.isNull());
    EXPECT_EQ(snapshot.userSessionId(), QByteArray("session-id"));
    EXPECT_EQ(snapshot.userId(), 12);
    EXPECT_EQ(snapshot.properties(), properties);
    EXPECT_EQ(snapshot.lastAccessedByClientUtcMillis(), 1700000000000);
    EXPECT_TRUE(UserSessionSnapshot().isNull());
}

TEST(UserSessionSnapshotProperties, MissingOrUnreadableKeysGiveDefaults)
{
    {
        // Unreadable bytes: the defaults, silently.
        LogCapture log;
        EXPECT_EQ(UserSessionSnapshotProperties::fromByteArray(QByteArray("\xFF\x00", 2)),
                  UserSessionSnapshotProperties());
        EXPECT_TRUE(log.messages().isEmpty());
    }
    {
        // No client type: one line from the client type's reader.
        ArgMap map;
        map.setString(2, QStringLiteral("device"));
        // Key 5 holds an Int64, not a bool, so it reads as false; it adds no log line, since only
        // one entry is expected.
        map.setInt64(5, 1);
        LogCapture log;
        const UserSessionSnapshotProperties read = UserSessionSnapshotProperties::fromByteArray(map.toByteArray());
        EXPECT_EQ(read.clientType(), ClientType::Unknown);
        EXPECT_EQ(read.clientDeviceToken(), QStringLiteral("device"));
        EXPECT_FALSE(read.isClientSignedByProductionCertificate());
        EXPECT_EQ(log.entries().size(), 1);
        // The absent key 1 reaches the client type's conversion as -1, which logs this line and
        // gives Unknown.
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected intValue: -1")));
    }
}

TEST(UserSessionSettings, BlobRoundTripAndNullRecord)
{
    LogCapture log;
    // Flags in order: voice, screen sharing, video echo, as toString below prints them.
    const UserSessionSettings settings(true, false, true);
    EXPECT_EQ(UserSessionSettings::fromByteArray(settings.toByteArray()), settings);

    ArgList nullBlob;
    ASSERT_TRUE(ArgList::fromByteArray(UserSessionSettings().toByteArray(), &nullBlob));
    // The null record is written as three false bools, so reading it back gives a non-null record
    // equal to all flags false: null-ness does not survive the blob.
    EXPECT_EQ(nullBlob.toString(), QStringLiteral("ArgList[Bool:false, Bool:false, Bool:false]"));
    const UserSessionSettings fromNull = UserSessionSettings::fromByteArray(nullBlob.toByteArray());
    EXPECT_FALSE(fromNull.isNull());
    EXPECT_TRUE(fromNull != UserSessionSettings());
    EXPECT_TRUE(fromNull != UserSessionSettings(false, false, true));
    EXPECT_FALSE(fromNull != UserSessionSettings(false, false, false));

    // Two bools are enough: they fill voice and screen sharing, and video echo reads as false
    // without a log line.
    ArgList two;
    two.appendBool(true);
    two.appendBool(true);
    const UserSessionSettings fromTwo = UserSessionSettings::fromByteArray(two.toByteArray());
    EXPECT_FALSE(fromTwo.isNull());
    EXPECT_TRUE(fromTwo.isScreenSharingEchoEnabled());
    EXPECT_FALSE(fromTwo.isVideoEchoEnabled());
    EXPECT_TRUE(log.messages().isEmpty());

    EXPECT_EQ(settings.toString(), QStringLiteral("UserSessionSettings[m_isVoiceEchoEnabled=true, "
                                                  "m_isScreenSharingEchoEnabled=false, m_isVideoEchoEnabled=true]"));
    EXPECT_EQ(UserSessionSettings().toString(), QStringLiteral("UserSessionSettings[Null]"));
}

TEST(UserSessionSettings, BrokenBlobsGiveTheNullRecord)
{
    ArgList thirdWrong;
    thirdWrong.appendBool(true);
    thirdWrong.appendBool(true);
    thirdWrong.appendInt8(1);
    ArgList one;
    one.appendBool(true);
    // Each broken form gives the null record and exactly one critical line. A wrong third element,
    // too few bools and empty bytes (which parse as an empty list) all log Wrong args, while a
    // byte that is no ArgList fails earlier.
    const QList<QPair<QByteArray, QString>> cases{
        {thirdWrong.toByteArray(), QStringLiteral("Wrong args:")},
        {one.toByteArray(), QStringLiteral("Wrong args:")},
        {QByteArray(), QStringLiteral("Wrong args:")},
        {QByteArray("\x01", 1), QStringLiteral("Cannot create ArgList from QByteArray")},
    };
    for (const auto &c : cases) {
        LogCapture log;
        EXPECT_TRUE(UserSessionSettings::fromByteArray(c.first).isNull());
        EXPECT_EQ(log.entries().size(), 1);
        EXPECT_TRUE(log.contains(QtCriticalMsg, c.second));
    }
    LogCapture log;
    (void)UserSessionSettings::fromByteArray(thirdWrong.toByteArray());
    // The Wrong args line prints the offending list, so the Int8 element shows in it.
    EXPECT_TRUE(log.contains(QStringLiteral("Int8:1")));
}

TEST(UserSessionInfo, AddressTextAndDebugText)
{
    EXPECT_EQ(ipV4AddressToString(0), QStringLiteral("0.0.0.0"));
    // The address is one 32-bit number with the first octet in its highest byte.
    EXPECT_EQ(ipV4AddressToString(0xC0A80001u), QStringLiteral("192.168.0.1"));
    EXPECT_EQ(ipV4AddressToString(0xFFFFFFFFu), QStringLiteral("255.255.255.255"));
    EXPECT_EQ(ipV4AddressToString(0x0A000102u), QStringLiteral("10.0.1.2"));

    const UserSessionInfo info(QByteArray("\x01\xAB", 2), 1234, 0, ClientType::Web);
    EXPECT_EQ(info.toString(), QStringLiteral("UserSessionInfo[m_userSessionIdHash=01ab, "
                                              "m_userSessionCreatedUtcInMillis=1234, m_clientIpV4Address=0.0.0.0, "
                                              "m_clientType=6]"));
    const UserSessionInfo null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.clientType(), ClientType::Unknown);
    EXPECT_EQ(null.clientIpV4Address(), 0u);
    EXPECT_EQ(null.toString(), QStringLiteral("UserSessionInfo[Null]"));
}
