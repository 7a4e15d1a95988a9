/*
 * Tests the server property engine: each typed setting reads a default while no row exists, stores
 * a row on its first write, and announces a change only when the stored bytes differ.
 * PropertyEventRecorder keeps the new and old property of each ServerPropertyChangedEngineEvent in
 * two index-aligned lists. stored() reads the DAO directly, so a test can tell a stored row from a
 * default. settingCases drives one parameterised test per setting. Further tests cover the
 * defaults of a fresh database, the first write of a value equal to the default, and the server
 * id, which the first read creates and stores and which a reopened engine reads back.
 */
#include "engine_fixture.h"

#include "engine/events/server_property_changed_engine_event.h"
#include "engine/server_property_engine.h"
#include "persistent_data_entities/permissions/global_permissions.h"
#include "persistent_data_entities/permissions/room_permissions.h"
#include "persistent_data_entities/server_options/directory_server_options.h"
#include "persistent_data_entities/server_options/push_notification_options.h"
#include "persistent_data_entities/server_options/self_signed_ssl_certificate_options.h"
#include "persistent_data_entities/server_options/server_ssl_options.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"
#include "persistent_data_entities/server_options/user_self_registration_options.h"
#include "persistent_data_entities/server_property/server_property.h"
#include "persistent_data_entities/server_property/web_api_access_token.h"
#include "persistent_data_entities/server_property/web_api_access_tokens.h"
#include "storage/storage_interface/dao/server_property_dao.h"

#include <functional>

namespace engine_test {
namespace {

// What listeners saw of the property events.
class PropertyEventRecorder
{
public:
    // Only events sent after construction are seen, since the inner recorder is created here and
    // lives as long as this object.
    explicit PropertyEventRecorder(Engine *engine)
        : m_recorder(engine)
    {
        m_recorder.setOnEvent([this](const EngineEvent &event) {
            // A fatal assertion inside the lambda returns from the lambda only, but it still marks
            // the test failed if any other event type arrives.
            ASSERT_EQ(event.type(), EngineEventType::ServerPropertyChangedEngineEvent);
            // The static_cast relies on the type check just above.
            const auto &changed = static_cast<const ServerPropertyChangedEngineEvent &>(event);
            m_properties.append(changed.serverProperty());
            m_oldProperties.append(changed.oldServerProperty());
        });
    }

    // Entry i of each list comes from the same event; m_oldProperties is null where no row existed
    // before.
    QList<ServerProperty> m_properties;
    QList<ServerProperty> m_oldProperties;

private:
    EngineEventRecorder m_recorder;
};

class ServerPropertyEngineTest : public EngineFixture
{
protected:
    ServerPropertyEngine *properties() { return m_engine->serverPropertyEngine(); }
    ServerProperty stored(ServerPropertyType type)
    {
        // Bypasses the engine, so a null result means no row is stored, whatever default the
        // engine would report.
        return m_storage->serverPropertyDao()->findServerPropertyByServerPropertyType(type);
    }
};

// Written with every state Inherited except one Denied entry; someGlobalPermissionsAsRead is what
// reading it back yields.
GlobalPermissions someGlobalPermissions()
{
    GlobalPermissions permissions; // all Inherited
    permissions.setCanCreatePublicRoom(PermissionState::Denied);
    return permissions;
}

// Reading back turns the Inherited entries into Granted, so the read form starts from allGranted
// and keeps the one Denied entry.
GlobalPermissions someGlobalPermissionsAsRead()
{
    GlobalPermissions permissions = GlobalPermissions::allGranted();
    permissions.setCanCreatePublicRoom(PermissionState::Denied);
    return permissions;
}

RoomPermissions someRoomPermissions()
{
    RoomPermissions permissions; // all Inherited
    permissions.setCanShareScreen(PermissionState::Denied);
    // Granted is written explicitly here, but the read form has it anyway from allGranted, so only
    // the Denied entry stands out.
    permissions.setCanRecordMeetings(PermissionState::Granted);
    return permissions;
}

RoomPermissions someRoomPermissionsAsRead()
{
    RoomPermissions permissions = RoomPermissions::allGranted();
    permissions.setCanShareScreen(PermissionState::Denied);
    return permissions;
}

WebApiAccessTokens someTokens()
{
    WebApiAccessTokens tokens;
    tokens.insert(WebApiAccessToken(7, -1, QByteArray(20, 'k')));
    return tokens;
}

// Port 465 differs from the default 587 checked in DefaultsOfAFreshDatabase, so setting kSmtp is a
// real change.
const SmtpServerOptions kSmtp(QStringLiteral("mail.example.org"), 465, QStringLiteral("u"), QStringLiteral("p"),
                              QStringLiteral("s@example.org"), QStringLiteral("S"), true, false);
const ServerSslOptions kSsl(true, QStringLiteral("-----BEGIN CERTIFICATE-----"), QStringLiteral("key"),
                            QStringLiteral("pw"));
const SelfSignedSslCertificateOptions kSelfSigned(QByteArray("cert"), QByteArray("key"));

// One row per setting: its getter (as bytes, since the records compare by
// their byte form), its default while nothing is stored, and a setter call
// with a value that differs from the default.
struct SettingCase
{
    const char *name;
    ServerPropertyType type;
    // Returns bytes so that every setting compares the same way, by its byte form.
    std::function<QByteArray(ServerPropertyEngine *)> get;
    // For WebApiAccessTokens this is an empty QByteArray, the byte form of no tokens.
    QByteArray expectedDefault;
    std::function<void(ServerPropertyEngine *)> set;
    QByteArray expectedAfterSet;
};

std::vector<SettingCase> settingCases()
{
    return {
        {"BasicGlobalPermissions", ServerPropertyType::BasicGlobalPermissions,
         [](ServerPropertyEngine *e) { return e->basicGlobalPermissions().toByteArray(); },
         GlobalPermissions::allGranted().toByteArray(),
         [](ServerPropertyEngine *e) { e->setBasicGlobalPermissions(someGlobalPermissions()); },
         someGlobalPermissionsAsRead().toByteArray()},
        {"BasicPublicRoomPermissions", ServerPropertyType::BasicPublicRoomPermissions,
         [](ServerPropertyEngine *e) { return e->basicPublicRoomPermissions().toByteArray(); },
         RoomPermissions::allGranted().toByteArray(),
         [](ServerPropertyEngine *e) { e->setBasicPublicRoomPermissions(someRoomPermissions()); },
         someRoomPermissionsAsRead().toByteArray()},
        {"BasicPrivateRoomPermissions", ServerPropertyType::BasicPrivateRoomPermissions,
         [](ServerPropertyEngine *e) { return e->basicPrivateRoomPermissions().toByteArray(); },
         RoomPermissions::allGranted().toByteArray(),
         [](ServerPropertyEngine *e) { e->setBasicPrivateRoomPermissions(someRoomPermissions()); },
         someRoomPermissionsAsRead().toByteArray()},
        {"WebApiAccessTokens", ServerPropertyType::WebApiAccessTokens,
         [](ServerPropertyEngine *e) { return e->webApiAccessTokens().toByteArray(); }, QByteArray(),
         [](ServerPropertyEngine *e) { e->setWebApiAccessTokens(someTokens()); }, someTokens().toByteArray()},
        {"ServerSslOptions", ServerPropertyType::ServerSslOptions,
         [](ServerPropertyEngine *e) { return e->serverSslOptions().toByteArray(); },
         ServerSslOptions::defaultOptions().toByteArray(),
         [](ServerPropertyEngine *e) { e->setServerSslOptions(kSsl); }, kSsl.toByteArray()},
        {"PushNotificationOptions", ServerPropertyType::PushNotificationOptions,
         [](ServerPropertyEngine *e) { return e->pushNotificationOptions().toByteArray(); },
         PushNotificationOptions::defaultOptions().toByteArray(),
         [](ServerPropertyEngine *e) { e->setPushNotificationOptions(PushNotificationOptions(false)); },
         PushNotificationOptions(false).toByteArray()},
        {"DirectoryServerOptions", ServerPropertyType::DirectoryServerOptions,
         [](ServerPropertyEngine *e) { return e->directoryServerOptions().toByteArray(); },
         DirectoryServerOptions::defaultOptions().toByteArray(),
         // The null record is stored in its byte form like any other value.
         [](ServerPropertyEngine *e) { e->setDirectoryServerOptions(DirectoryServerOptions()); },
         DirectoryServerOptions().toByteArray()},
        {"SmtpServerOptions", ServerPropertyType::SmtpServerOptions,
         [](ServerPropertyEngine *e) { return e->smtpServerOptions().toByteArray(); },
         SmtpServerOptions::defaultOptions().toByteArray(),
         [](ServerPropertyEngine *e) { e->setSmtpServerOptions(kSmtp); }, kSmtp.toByteArray()},
        {"UserSelfRegistrationOptions", ServerPropertyType::UserSelfRegistrationOptions,
         [](ServerPropertyEngine *e) { return e->userSelfRegistrationOptions().toByteArray(); },
         UserSelfRegistrationOptions::defaultOptions().toByteArray(),
         [](ServerPropertyEngine *e) { e->setUserSelfRegistrationOptions(UserSelfRegistrationOptions(true, true)); },
         UserSelfRegistrationOptions(true, true).toByteArray()},
        {"SelfSignedSslCertificateOptions", ServerPropertyType::SelfSignedSslCertificateOptions,
         [](ServerPropertyEngine *e) { return e->selfSignedSslCertificateOptions().toByteArray(); },
         SelfSignedSslCertificateOptions().toByteArray(),
         [](ServerPropertyEngine *e) { e->setSelfSignedSslCertificateOptions(kSelfSigned); },
         kSelfSigned.toByteArray()},
    };
}

// The fixture supplies the engine and storage, and WithParamInterface supplies GetParam with one
// SettingCase per instance.
class ServerPropertySettingTest : public ServerPropertyEngineTest, public testing::WithParamInterface<SettingCase>
{
};

TEST_P(ServerPropertySettingTest, ReadsTheDefaultThenWritesAndAnnouncesOnlyChanges)
{
    const SettingCase &setting = GetParam();
    PropertyEventRecorder recorder(m_engine.get());

    EXPECT_EQ(setting.get(properties()), setting.expectedDefault);
    // Reading a default must leave the table empty; otherwise the first set below would see a
    // stored old value.
    EXPECT_TRUE(stored(setting.type).isNull()) << "reading must not store";

    setting.set(properties());
    EXPECT_EQ(setting.get(properties()), setting.expectedAfterSet);
    ASSERT_EQ(recorder.m_properties.size(), 1);
    EXPECT_EQ(recorder.m_properties.at(0).type(), setting.type);
    // The announced property equals the row now stored, not merely the value that was passed in.
    EXPECT_TRUE(recorder.m_properties.at(0) == stored(setting.type));
    EXPECT_TRUE(recorder.m_oldProperties.at(0).isNull());

    // The same value again, byte for byte: neither written nor announced.
    setting.set(properties());
    EXPECT_EQ(recorder.m_properties.size(), 1);
}

// The name field becomes each test's suffix, so it must stay a valid gtest name of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Settings, ServerPropertySettingTest, testing::ValuesIn(settingCases()),
                         [](const testing::TestParamInfo<SettingCase> &info) { return info.param.name; });

TEST_F(ServerPropertyEngineTest, DefaultsOfAFreshDatabase)
{
    EXPECT_EQ(properties()->smtpServerOptions().smtpServerPort(), 587);
    EXPECT_TRUE(properties()->smtpServerOptions().smtpServerHost().isEmpty());
    EXPECT_FALSE(properties()->smtpServerOptions().isNull());
    EXPECT_TRUE(properties()->pushNotificationOptions().isPushNotificationsEnabled());
    EXPECT_FALSE(properties()->serverSslOptions().isNull());
    EXPECT_FALSE(properties()->serverSslOptions().isUseCaCertificateForSsl());
    EXPECT_FALSE(properties()->userSelfRegistrationOptions().isUserSelfRegistrationEnabled());
    EXPECT_EQ(properties()->directoryServerOptions().hostPort().port(), 636);
    EXPECT_TRUE(properties()->selfSignedSslCertificateOptions().isNull());
    // No token is stored, so lookup of the token used in someTokens yields -1.
    EXPECT_EQ(properties()->webApiAccessTokens().userIdByToken(QByteArray(20, 'k')), -1);
    const RoomPermissions publicRoom = properties()->basicPublicRoomPermissions();
    EXPECT_EQ(publicRoom.canShareScreen(), PermissionState::Granted);
    EXPECT_EQ(publicRoom.canCreateMeetings(), PermissionState::Granted);
}

TEST_F(ServerPropertyEngineTest, FirstWriteOfTheDefaultValueIsStoredBecauseNoRowExisted)
{
    PropertyEventRecorder recorder(m_engine.get());
    // The value written is the default just read, yet it is stored and announced, because the
    // comparison is against the stored row and there was none.
    properties()->setPushNotificationOptions(properties()->pushNotificationOptions());

    ASSERT_EQ(recorder.m_properties.size(), 1);
    EXPECT_TRUE(recorder.m_oldProperties.at(0).isNull());
    EXPECT_FALSE(stored(ServerPropertyType::PushNotificationOptions).isNull());

    properties()->setPushNotificationOptions(PushNotificationOptions(false));
    ASSERT_EQ(recorder.m_properties.size(), 2);
    // The old value of a change is the property as it was stored.
    EXPECT_TRUE(recorder.m_oldProperties.at(1) == recorder.m_properties.at(0));
    EXPECT_FALSE(properties()->pushNotificationOptions().isPushNotificationsEnabled());
}

TEST_F(ServerPropertyEngineTest, ServerIdIsMadeOnceAndReadEverAfter)
{
    PropertyEventRecorder recorder(m_engine.get());
    const QByteArray id = properties()->serverId();

    // A newly created id is 16 bytes long.
    EXPECT_EQ(id.size(), 16);
    ASSERT_EQ(recorder.m_properties.size(), 1);
    EXPECT_EQ(recorder.m_properties.at(0).type(), ServerPropertyType::KestroServerId);
    EXPECT_EQ(recorder.m_properties.at(0).toKestroServerId(), id);
    EXPECT_TRUE(recorder.m_oldProperties.at(0).isNull());

    EXPECT_EQ(properties()->serverId(), id);
    // The second read finds the stored row, so it neither creates nor announces anything.
    EXPECT_EQ(recorder.m_properties.size(), 1);

    // Another engine over the same file reads the stored id.
    reopenEngine();
    EXPECT_EQ(m_engine->serverPropertyEngine()->serverId(), id);
}

TEST_F(ServerPropertyEngineTest, EmptyStoredServerIdIsReplacedByTheNextRead)
{
    PropertyEventRecorder recorder(m_engine.get());
    // This write and the empty one below each send an event, so the count is 2 before the next
    // read.
    properties()->setServerId(QByteArray("given"));
    EXPECT_EQ(properties()->serverId(), QByteArray("given"));

    properties()->setServerId(QByteArray());
    // An empty id is kept as a real row with empty data, not as a missing row.
    EXPECT_EQ(stored(ServerPropertyType::KestroServerId).type(), ServerPropertyType::KestroServerId);
    EXPECT_TRUE(stored(ServerPropertyType::KestroServerId).data().isEmpty());
    ASSERT_EQ(recorder.m_properties.size(), 2);

    const QByteArray id = properties()->serverId();
    EXPECT_EQ(id.size(), 16);
    ASSERT_EQ(recorder.m_properties.size(), 3);
    EXPECT_TRUE(recorder.m_oldProperties.at(2).data().isEmpty());
    // The replaced value is the empty row, not null, which shows the read found a row and
    // overwrote it.
    EXPECT_FALSE(recorder.m_oldProperties.at(2).isNull());
    EXPECT_EQ(properties()->serverId(), id);
}

TEST_F(ServerPropertyEngineTest, ServerIdsOfTwoDatabasesDiffer)
{
    // Declared before other, so the engine is destroyed before the temporary directory is removed.
    QTemporaryDir otherDir;
    engine_impl::EngineImpl other(new StorageImpl(otherDir.filePath(QStringLiteral("other.sqlite")), nullptr), nullptr);
    EXPECT_NE(properties()->serverId(), other.serverPropertyEngine()->serverId());
}

} // namespace
} // namespace engine_test
