/*
 * Tests the server property DAO, which keeps one row per property type, written by
 * insert-or-replace and found by type. A missing type reads as the null property, and data is kept
 * as a blob even when empty. A read passes the stored bytes through the entity's fromTypeAndData,
 * so what comes back may differ from the raw bytes. A stored type the reader does not know gives
 * the null property and exactly one critical log.
 */
#include "dao_test_fixture.h"
#include "log_capture.h"

#include "persistent_data_entities/server_options/push_notification_options.h"
#include "persistent_data_entities/server_property/server_property.h"

using namespace dao_test;

namespace {

class ServerPropertyDaoImplTest : public DaoTest
{
protected:
    ServerProperty find(ServerPropertyType type)
    {
        return m_serverPropertyDao->findServerPropertyByServerPropertyType(type);
    }
};

TEST_F(ServerPropertyDaoImplTest, MissingTypeGivesTheNullProperty)
{
    const ServerProperty found = find(ServerPropertyType::SmtpServerOptions);
    EXPECT_TRUE(found.isNull());
    EXPECT_EQ(found, ServerProperty());
}

TEST_F(ServerPropertyDaoImplTest, PropertiesAreStoredOnePerTypeAndReplaced)
{
    const ServerProperty push = ServerProperty::fromPushNotificationOptions(PushNotificationOptions(false));
    // The second server-id write replaces the first, so two rows remain, one per type.
    m_serverPropertyDao->insertOrReplaceServerProperty(ServerProperty::fromKestroServerId("first"));
    m_serverPropertyDao->insertOrReplaceServerProperty(push);
    m_serverPropertyDao->insertOrReplaceServerProperty(ServerProperty::fromKestroServerId(QByteArray("\0\x01", 2)));

    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM SERVER_PROPERTY"), 2);
    EXPECT_EQ(find(ServerPropertyType::KestroServerId), ServerProperty::fromKestroServerId(QByteArray("\0\x01", 2)));
    EXPECT_EQ(find(ServerPropertyType::PushNotificationOptions), push);
    EXPECT_FALSE(
        find(ServerPropertyType::PushNotificationOptions).toPushNotificationOptions().isPushNotificationsEnabled());
    EXPECT_EQ(queryInt("SELECT TYPE FROM SERVER_PROPERTY WHERE TYPE = 7"), 7);
}

TEST_F(ServerPropertyDaoImplTest, EmptyDataIsAZeroLengthBlobAndTheNullPropertyWritesTypeZero)
{
    // An empty QByteArray must be stored as a zero-length blob, and reading it back must still
    // give a non-null property.
    m_serverPropertyDao->insertOrReplaceServerProperty(ServerProperty::fromKestroServerId(QByteArray()));
    EXPECT_EQ(queryTypeOf("DATA) FROM SERVER_PROPERTY WHERE TYPE = 11"), QStringLiteral("blob"));
    const ServerProperty found = find(ServerPropertyType::KestroServerId);
    EXPECT_FALSE(found.isNull());
    EXPECT_TRUE(found.data().isEmpty());

    // The null property is stored too, as a type-zero row with an empty blob, yet finding
    // Undefined ignores that row and gives the null property.
    m_serverPropertyDao->insertOrReplaceServerProperty(ServerProperty());
    EXPECT_EQ(queryInt("SELECT length(DATA) FROM SERVER_PROPERTY WHERE TYPE = 0"), 0);
    EXPECT_EQ(queryTypeOf("DATA) FROM SERVER_PROPERTY WHERE TYPE = 0"), QStringLiteral("blob"));
    EXPECT_TRUE(find(ServerPropertyType::Undefined).isNull()) << "Undefined always reads as the null property";
}

// What comes back is what the type's reader makes of the stored bytes.
TEST_F(ServerPropertyDaoImplTest, StoredBytesAreReadThroughTheTypesRecord)
{
    const QByteArray unreadable("\xff\xfe", 2);
    rawExec("INSERT INTO SERVER_PROPERTY VALUES (7, x'fffe')");
    LogCapture log;
    const ServerProperty found = find(ServerPropertyType::PushNotificationOptions);
    // The found property equals what fromTypeAndData builds from the same bytes, while its data
    // differs from those bytes.
    EXPECT_EQ(found, ServerProperty::fromTypeAndData(ServerPropertyType::PushNotificationOptions, unreadable));
    EXPECT_NE(found.data(), unreadable);
}

TEST_F(ServerPropertyDaoImplTest, UnknownStoredTypeIsTheNullPropertyWithOneLog)
{
    rawExec("INSERT INTO SERVER_PROPERTY VALUES (5, x'01')");
    LogCapture log;
    // quint8(5) makes a type value that has no named member.
    EXPECT_TRUE(find(ServerPropertyType(quint8(5))).isNull());
    // The captured messages are joined into the failure output, so a wrong count shows what was
    // logged.
    ASSERT_EQ(log.entries().size(), 1) << log.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log.entries().first().type, QtCriticalMsg);
    EXPECT_EQ(log.messages().first(), QStringLiteral("Unexpected value: 5"));
}

} // namespace
