// The administrator commands against an engine over a temporary database.

#include "engine/engine.h"
#include "engine/impl/engine_impl.h"
#include "engine/user_engine.h"
#include "kestro_server_app/command_line_args_handler.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_set.h"
#include "storage/storage_cache/storage_cache.h"
#include "storage/storage_impl/storage_impl.h"

#include "log_capture.h"
#include "qstring_printer.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CommandLineArgsHandlerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_engine.reset(new engine_impl::EngineImpl(
            StorageCache::create(new StorageImpl(m_dir.filePath(QStringLiteral("test.db")), nullptr), nullptr),
            nullptr));
    }

    static CommandLineArgs createAdmin(const QString &userName, const QString &password)
    {
        CommandLineArgs args;
        args.m_createAdmin = true;
        args.m_userName = userName;
        args.m_password = password;
        return args;
    }

    static CommandLineArgs changePassword(const QString &userName, const QString &password)
    {
        CommandLineArgs args;
        args.m_changePassword = true;
        args.m_userName = userName;
        args.m_password = password;
        return args;
    }

    User addUser(const QString &userName, UserStatus status, bool isAdmin)
    {
        UserProperties properties;
        properties.setNickname(QStringLiteral("Nick"));
        const User user(m_engine->userEngine()->nextUserId(), userName, User::hashPassword(QStringLiteral("old")),
                        status, isAdmin, properties, 1000, 2000);
        m_engine->userEngine()->createUser(user);
        return user;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Engine> m_engine;
};

TEST_F(CommandLineArgsHandlerTest, CreatesAnAdministratorWithTheNextIdAndItsNickname)
{
    addUser(QStringLiteral("someone"), UserStatus::Active, false);
    const qint64 expectedId = m_engine->userEngine()->nextUserId() + 1;

    LogCapture log;
    CommandLineArgsHandler(createAdmin(QStringLiteral("root"), QStringLiteral("Secret-42"))).execute(m_engine.get());

    const User root = m_engine->userEngine()->findUserByUserName(QStringLiteral("root"));
    ASSERT_FALSE(root.isNull());
    EXPECT_EQ(root.userId(), expectedId);
    EXPECT_TRUE(root.isAdmin());
    EXPECT_EQ(root.status(), UserStatus::Active);
    EXPECT_EQ(root.properties().nickname(), QStringLiteral("Administrator root"));
    EXPECT_EQ(root.passwordHash(), User::hashPassword(QStringLiteral("Secret-42")));
    EXPECT_GT(root.createdUtcMillis(), 0);
    EXPECT_EQ(root.createdUtcMillis(), root.lastModifiedUtcMillis());
    EXPECT_TRUE(log.contains(QtInfoMsg, QStringLiteral("Admin account created. Username: root")));
    EXPECT_FALSE(log.contains(QStringLiteral("Secret-42")));
}

TEST_F(CommandLineArgsHandlerTest, RefusedCreationsWriteNothing)
{
    addUser(QStringLiteral("taken"), UserStatus::Suspended, false);
    struct Case
    {
        QString userName;
        QString password;
    };
    const QList<Case> cases = {
        {QStringLiteral("taken"), QStringLiteral("Secret-42")},
        {QString(129, QLatin1Char('a')), QStringLiteral("Secret-42")},
        {QStringLiteral("with blank"), QStringLiteral("Secret-42")},
        {QStringLiteral("caf") + QChar(0xE9), QStringLiteral("Secret-42")},
        {QStringLiteral("fresh"), QString(129, QLatin1Char('p'))},
        {QStringLiteral("fresh"), QStringLiteral("has blank")},
    };
    for (const Case &c : cases) {
        LogCapture log;
        EXPECT_FALSE(CommandLineArgsHandler(createAdmin(c.userName, c.password)).executeCreateAdminCommand(m_engine.get()))
            << c.userName.toStdString();
        EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Failed to create user with admin rights. ")))
            << c.userName.toStdString();
    }
    const UserSet users = m_engine->userEngine()->selectAllUsers();
    ASSERT_EQ(users.size(), 1);
    const User taken = m_engine->userEngine()->findUserByUserName(QStringLiteral("taken"));
    EXPECT_FALSE(taken.isAdmin());
    EXPECT_EQ(taken.passwordHash(), User::hashPassword(QStringLiteral("old")));
}

TEST_F(CommandLineArgsHandlerTest, PasswordChangeKeepsEverythingElse)
{
    const User before = addUser(QStringLiteral("sleeper"), UserStatus::Suspended, false);

    LogCapture log;
    EXPECT_TRUE(CommandLineArgsHandler(changePassword(QStringLiteral("sleeper"), QStringLiteral("New-42")))
                    .executeUpdateUserPasswordCommand(m_engine.get()));
    EXPECT_TRUE(log.contains(QtInfoMsg, QStringLiteral("Successfully updated password of user: sleeper")));

    const User after = m_engine->userEngine()->findUserByUserName(QStringLiteral("sleeper"));
    EXPECT_EQ(after.passwordHash(), User::hashPassword(QStringLiteral("New-42")));
    EXPECT_EQ(after.userId(), before.userId());
    EXPECT_EQ(after.status(), UserStatus::Suspended);
    EXPECT_FALSE(after.isAdmin());
    EXPECT_EQ(after.properties().nickname(), QStringLiteral("Nick"));
    EXPECT_EQ(after.createdUtcMillis(), 1000);
    EXPECT_GT(after.lastModifiedUtcMillis(), 2000);
}

TEST_F(CommandLineArgsHandlerTest, RefusedPasswordChangesWriteNothing)
{
    addUser(QStringLiteral("sleeper"), UserStatus::Active, true);

    LogCapture log;
    EXPECT_FALSE(CommandLineArgsHandler(changePassword(QStringLiteral("nobody"), QStringLiteral("New-42")))
                     .executeUpdateUserPasswordCommand(m_engine.get()));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("User with username: nobody not found.")));

    EXPECT_FALSE(CommandLineArgsHandler(changePassword(QStringLiteral("sleeper"), QString(129, QLatin1Char('p'))))
                     .executeUpdateUserPasswordCommand(m_engine.get()));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Failed to update user password. ")));

    // Without a command nothing happens.
    CommandLineArgsHandler(CommandLineArgs()).execute(m_engine.get());

    EXPECT_EQ(m_engine->userEngine()->findUserByUserName(QStringLiteral("sleeper")).passwordHash(),
              User::hashPassword(QStringLiteral("old")));
    EXPECT_EQ(m_engine->userEngine()->selectAllUsers().size(), 1);
}

} // namespace
