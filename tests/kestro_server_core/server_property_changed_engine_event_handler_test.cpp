/*
 * Checks which sessions hear about a change to a server property. Each parameter case changes one
 * property through the ServerPropertyEngine and names the event type expected. That event must
 * reach the administrators carol and frank, and reaches the regular user alice only when
 * everySession is set. A type of -1 means no session hears anything. A second test checks how
 * secrets inside option events are handled: the SSL private-key password and the directory admin
 * password arrive blank, while the SMTP password arrives as it was stored.
 */
#include "client_server_protocol/administration_and_options/directory_server_options_changed_event.h"
#include "client_server_protocol/administration_and_options/push_notification_options_changed_event.h"
#include "client_server_protocol/administration_and_options/server_ssl_options_changed_event.h"
#include "client_server_protocol/administration_and_options/smtp_server_options_changed_event.h"
#include "client_server_protocol/permissions/basic_global_permissions_changed_event.h"
#include "client_server_protocol/permissions/basic_private_room_permissions_changed_event.h"
#include "client_server_protocol/permissions/basic_public_room_permissions_changed_event.h"
#include "persistent_data_entities/permissions/global_permissions.h"
#include "persistent_data_entities/permissions/room_permissions.h"
#include "persistent_data_entities/server_options/directory_server_options.h"
#include "persistent_data_entities/server_options/push_notification_options.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"
#include "persistent_data_entities/server_options/user_self_registration_options.h"
#include "persistent_data_entities/server_property/web_api_access_tokens.h"
#include "session_test_support.h"

#include <functional>

namespace server_property_changed_engine_event_handler_test {

using client_server_protocol::NetworkMessageType;
using session_test::Client;
using session_test::kAlice;
using session_test::kCarol;
using session_test::kFrank;

struct PropertyCase
{
    // The name generator at 321 uses this as the test name suffix, so each case needs its own name
    // made of characters gtest accepts.
    const char *name;
    std::function<void(ServerPropertyEngine *)> change;
    // The event type sent, or -1 for none.
    int eventType;
    // True when regular users are told as well, not only administrators.
    bool everySession;
};

class ServerPropertyChangedTest : public session_test::SessionFixture,
                                  public ::testing::WithParamInterface<PropertyCase>
{
};

TEST_P(ServerPropertyChangedTest, ReachesTheRightSessions)
{
    // Each of the three users gets one connected session: alice a regular user, carol and frank
    // administrators.
    Client *alice = connectClient(createSession(kAlice));
    Client *carol = connectClient(createSession(kCarol));
    Client *frank = connectClient(createSession(kFrank));
    pump();
    // Draining first removes the messages caused by connecting, so that only the property change
    // is measured.
    for (Client *client : {alice, carol, frank}) {
        drain(client);
    }

    GetParam().change(properties());

    // Reduces a drain to its message type codes, so that a wrong or extra message shows up in the
    // comparison.
    auto typesOf = [this](Client *client) {
        QList<int> types;
        for (const auto &message : drain(client)) {
            types.append(int(message->type().value()));
        }
        return types;
    };
    // Example: for PushOptions the expected list is [PushNotificationOptionsChangedEvent] for
    // carol and frank, and because everySession is false, alice's expected list is empty.
    const QList<int> expected = GetParam().eventType < 0 ? QList<int>() : QList<int>{GetParam().eventType};
    EXPECT_EQ(typesOf(carol), expected) << "administrator";
    EXPECT_EQ(typesOf(frank), expected) << "administrator";
    EXPECT_EQ(typesOf(alice), GetParam().everySession ? expected : QList<int>()) << "regular user";
}

// Starts from default room permissions and denies only screen sharing. The same value serves both
// the public-room case and the private-room case.
RoomPermissions publicWithShareScreenDenied()
{
    RoomPermissions permissions;
    permissions.setCanShareScreen(PermissionState::Denied);
    return permissions;
}

INSTANTIATE_TEST_SUITE_P(
    Properties, ServerPropertyChangedTest,
    ::testing::Values(
        PropertyCase{"BasicGlobal",
                     [](ServerPropertyEngine *p) { p->setBasicGlobalPermissions(GlobalPermissions::allDenied()); },
                     NetworkMessageType::BasicGlobalPermissionsChangedEvent, true},
        PropertyCase{"BasicPublicRoom",
                     [](ServerPropertyEngine *p) { p->setBasicPublicRoomPermissions(publicWithShareScreenDenied()); },
                     NetworkMessageType::BasicPublicRoomPermissionsChangedEvent, true},
        PropertyCase{"BasicPrivateRoom",
                     [](ServerPropertyEngine *p) { p->setBasicPrivateRoomPermissions(publicWithShareScreenDenied()); },
                     NetworkMessageType::BasicPrivateRoomPermissionsChangedEvent, true},
        PropertyCase{"PushOptions",
                     [](ServerPropertyEngine *p) { p->setPushNotificationOptions(PushNotificationOptions(false)); },
                     NetworkMessageType::PushNotificationOptionsChangedEvent, false},
        PropertyCase{"SmtpOptions",
                     [](ServerPropertyEngine *p) {
                         p->setSmtpServerOptions(
                             SmtpServerOptions("smtp.example", 25, "mailer", "secret", "a@b.c", "A", false, true));
                     },
                     NetworkMessageType::SmtpServerOptionsChangedEvent, false},
        PropertyCase{"WebApiAccessTokens",
                     [](ServerPropertyEngine *p) { p->setWebApiAccessTokens(WebApiAccessTokens()); }, -1, false},
        PropertyCase{"SelfRegistration",
                     [](ServerPropertyEngine *p) {
                         p->setUserSelfRegistrationOptions(UserSelfRegistrationOptions(true, true));
                     },
                     -1, false},
        PropertyCase{"ServerId",
                     [](ServerPropertyEngine *p) { p->setServerId(QByteArray(16, 'k')); }, -1, false},
        PropertyCase{"SelfSignedCertificate",
                     [](ServerPropertyEngine *p) {
                         // Reuses the certificate pair the fixture already installed, so the call
                         // changes nothing, and no event is expected.
                         p->setSelfSignedSslCertificateOptions(server_test::firstPairAsSelfSigned());
                     },
                     -1, false}),
    [](const ::testing::TestParamInfo<PropertyCase> &info) { return info.param.name; });

class ServerOptionSecretsTest : public session_test::SessionFixture
{
};

TEST_F(ServerOptionSecretsTest, PassPhraseAndDirectoryPasswordBlankedSmtpPasswordAsStored)
{
    Client *carol = connectClient(createSession(kCarol));
    pump();
    drain(carol);

    // From the assertions below: true turns on the CA certificate, followed by the PEM text, the
    // key and its password.
    properties()->setServerSslOptions(ServerSslOptions(true, "PEM", "KEY", "pass-phrase"));
    auto ssl = drainOfType<client_server_protocol::ServerSslOptionsChangedEvent>(
        carol, NetworkMessageType::ServerSslOptionsChangedEvent);
    ASSERT_EQ(ssl.size(), 1);
    EXPECT_FALSE(ssl.first()->serverSslOptions().isNull());
    EXPECT_TRUE(ssl.first()->serverSslOptions().isUseCaCertificateForSsl());
    EXPECT_EQ(ssl.first()->serverSslOptions().caCertificateInPem(), "PEM");
    EXPECT_EQ(ssl.first()->serverSslOptions().caCertificatePrivateKey(), "KEY");
    // The certificate and key arrive unchanged, but the key's password is blanked.
    EXPECT_TRUE(ssl.first()->serverSslOptions().privateKeyPassword().isEmpty());

    const DirectoryServerOptions &defaults = DirectoryServerOptions::defaultOptions();
    properties()->setDirectoryServerOptions(DirectoryServerOptions(
        true, HostPort("ldap.example", 389), false, "cn=admin", "directory-secret", "ou=people", "uid", true, 60000,
        defaults.fieldMapping()));
    auto directory = drainOfType<client_server_protocol::DirectoryServerOptionsChangedEvent>(
        carol, NetworkMessageType::DirectoryServerOptionsChangedEvent);
    ASSERT_EQ(directory.size(), 1);
    const DirectoryServerOptions &sent = directory.first()->directoryServerOptions();
    // The admin password is blanked, while the other fields, such as the DN, host and port, and
    // sync interval, arrive as set.
    EXPECT_TRUE(sent.adminPassword().isEmpty());
    EXPECT_EQ(sent.adminDn(), "cn=admin");
    EXPECT_EQ(sent.hostPort().toString(), HostPort("ldap.example", 389).toString());
    EXPECT_EQ(sent.userSyncIntervalInMillis(), 60000);

    properties()->setSmtpServerOptions(
        SmtpServerOptions("smtp.example", 25, "mailer", "smtp-secret", "a@b.c", "A", false, true));
    auto smtp = drainOfType<client_server_protocol::SmtpServerOptionsChangedEvent>(
        carol, NetworkMessageType::SmtpServerOptionsChangedEvent);
    ASSERT_EQ(smtp.size(), 1);
    // Unlike the two passwords above, the SMTP password is sent to the administrator exactly as
    // stored.
    EXPECT_EQ(smtp.first()->smtpServerOptions().password(), "smtp-secret");
}

} // namespace server_property_changed_engine_event_handler_test
