// The administrator commands against an engine over a temporary database.

#include "engine/engine.h"
#include "engine/impl/engine_impl.h"
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "engine/user_session_snapshot_engine.h"
#include "kestro_server_app/command_line_args_handler.h"
#include "persistent_data_entities/server_property/web_api_access_tokens.h"
#include "persistent_data_entities/session/user_session_snapshot.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_set.h"
#include "storage/storage_cache/storage_cache.h"
#include "storage/storage_impl/storage_impl.h"

#include "log_capture.h"
#include "qstring_printer.h"

#include <QtCore/QDateTime>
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
        // The storage writes to test.db inside the temporary directory, so every test starts from
        // an empty database that no other test shares.
        m_engine.reset(new engine_impl::EngineImpl(
            StorageCache::create(new StorageImpl(m_dir.filePath(QStringLiteral("test.db")), nullptr), nullptr),
            nullptr));
    }

    // Builds arguments as if only the create-admin switch, a user name and a password were given;
    // every other field keeps its default.
    static CommandLineArgs createAdmin(const QString &userName, const QString &password)
    {
        CommandLineArgs args;
        args.m_createAdmin = true;
        args.m_userName = userName;
        args.m_password = password;
        return args;
    }

    // Builds arguments as if only the change-password switch, a user name and a password were
    // given.
    static CommandLineArgs changePassword(const QString &userName, const QString &password)
    {
        CommandLineArgs args;
        args.m_changePassword = true;
        args.m_userName = userName;
        args.m_password = password;
        return args;
    }

    // Seeds a user straight through the user engine, bypassing the handler, with the password
    // "old", the nickname "Nick", a created time of 1000 and a modified time of 2000. Tests can
    // then check which of these fields the handler keeps. The id is whatever nextUserId() returns
    // at the time of the call.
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
    // Declared after m_dir, so it is destroyed first: the engine is gone before the directory
    // holding its database is removed.
    std::unique_ptr<Engine> m_engine;
};

TEST_F(CommandLineArgsHandlerTest, CreatesAnAdministratorWithTheNextIdAndItsNickname)
{
    addUser(QStringLiteral("someone"), UserStatus::Active, false);
    // The handler is expected to take the id one past the value read here, so this read has to
    // come after the seeded user and before the handler runs.
    const qint64 expectedId = m_engine->userEngine()->nextUserId() + 1;

    // Collects log messages while it is in scope, so the checks below see exactly what the handler
    // logged.
    LogCapture log;
    EXPECT_TRUE(
        CommandLineArgsHandler(createAdmin(QStringLiteral("root"), QStringLiteral("Secret-42"))).execute(m_engine.get()));

    const User root = m_engine->userEngine()->findUserByUserName(QStringLiteral("root"));
    ASSERT_FALSE(root.isNull());
    EXPECT_EQ(root.userId(), expectedId);
    EXPECT_TRUE(root.isAdmin());
    EXPECT_EQ(root.status(), UserStatus::Active);
    // The nickname is made from the user name: "root" becomes "Administrator root".
    EXPECT_EQ(root.properties().nickname(), QStringLiteral("Administrator root"));
    EXPECT_EQ(root.passwordHash(), User::hashPassword(QStringLiteral("Secret-42")));
    EXPECT_GT(root.createdUtcMillis(), 0);
    // Both timestamps are expected to come from a single moment, so a new account starts out
    // unmodified.
    EXPECT_EQ(root.createdUtcMillis(), root.lastModifiedUtcMillis());
    EXPECT_TRUE(log.contains(QtInfoMsg, QStringLiteral("Admin account created. Username: root")));
    // No log message may contain the password in plain text.
    EXPECT_FALSE(log.contains(QStringLiteral("Secret-42")));
}

TEST_F(CommandLineArgsHandlerTest, RefusedCreationsNameTheRuleAndWriteNothing)
{
    // The seeded user is suspended and not an admin, so a refused creation under its name must
    // neither promote it nor replace its password.
    addUser(QStringLiteral("taken"), UserStatus::Suspended, false);
    struct Case
    {
        QString userName;
        QString password;
        QString reason;
    };
    // Each case breaks exactly one rule: a duplicate name, a 129-character name (one over the 128
    // limit), a space, a character outside the ASCII range, a 129-character password, and a space
    // in the password.
    const QList<Case> cases = {
        {QStringLiteral("taken"), QStringLiteral("Secret-42"), QStringLiteral("The \"taken\" username is already taken")},
        {QString(129, QLatin1Char('a')), QStringLiteral("Secret-42"), QStringLiteral("Must be max 128 character(s) long")},
        {QStringLiteral("with blank"), QStringLiteral("Secret-42"), QStringLiteral("A user name may not contain spaces")},
        {QStringLiteral("caf") + QChar(0xE9), QStringLiteral("Secret-42"),
         QStringLiteral("A user name may contain printable ASCII characters only")},
        {QStringLiteral("fresh"), QString(129, QLatin1Char('p')), QStringLiteral("Must be max 128 character(s) long")},
        {QStringLiteral("fresh"), QStringLiteral("has blank"), QStringLiteral("A password may not contain spaces")},
    };
    for (const Case &c : cases) {
        // A new capture for each case, so a message logged for an earlier case cannot satisfy this
        // one.
        LogCapture log;
        EXPECT_FALSE(CommandLineArgsHandler(createAdmin(c.userName, c.password)).execute(m_engine.get()))
            << c.userName.toStdString();
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Failed to create user with admin rights. ") + c.reason))
            << c.userName.toStdString() << "\n" << log.messages().join('\n').toStdString();
    }
    // After all six refusals, only the seeded user exists.
    const UserSet users = m_engine->userEngine()->selectAllUsers();
    ASSERT_EQ(users.size(), 1);
    const User taken = m_engine->userEngine()->findUserByUserName(QStringLiteral("taken"));
    EXPECT_FALSE(taken.isAdmin());
    EXPECT_EQ(taken.passwordHash(), User::hashPassword(QStringLiteral("old")));
}

TEST_F(CommandLineArgsHandlerTest, PasswordChangeKeepsEverythingElse)
{
    // The user is suspended and not an admin, so the test also shows that a password change
    // neither reactivates nor promotes it.
    const User before = addUser(QStringLiteral("sleeper"), UserStatus::Suspended, false);

    LogCapture log;
    // Calls the password command directly instead of going through execute().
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
    // The modified time has to move past the seeded 2000, while the created time stays at 1000.
    EXPECT_GT(after.lastModifiedUtcMillis(), 2000);
}

TEST_F(CommandLineArgsHandlerTest, RefusedPasswordChangesWriteNothing)
{
    addUser(QStringLiteral("sleeper"), UserStatus::Active, true);

    LogCapture log;
    // An unknown user name is refused, and the refusal names that user.
    EXPECT_FALSE(CommandLineArgsHandler(changePassword(QStringLiteral("nobody"), QStringLiteral("New-42")))
                     .execute(m_engine.get()));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("User with username: nobody not found.")));

    // The same space rule that applies to new accounts refuses the change for an existing user.
    EXPECT_FALSE(CommandLineArgsHandler(changePassword(QStringLiteral("sleeper"), QStringLiteral("new pass")))
                     .execute(m_engine.get()));
    EXPECT_TRUE(log.contains(QtCriticalMsg,
                             QStringLiteral("Failed to update user password. A password may not contain spaces")));

    // Without a command nothing happens, and that is no refusal.
    EXPECT_TRUE(CommandLineArgsHandler(CommandLineArgs()).execute(m_engine.get()));

    // After both refusals, the seeded password "old" is still in place and no user was added.
    EXPECT_EQ(m_engine->userEngine()->findUserByUserName(QStringLiteral("sleeper")).passwordHash(),
              User::hashPassword(QStringLiteral("old")));
    EXPECT_EQ(m_engine->userEngine()->selectAllUsers().size(), 1);
}

// What the user could get back in with goes; other users keep theirs.
TEST_F(CommandLineArgsHandlerTest, PasswordChangeEndsStoredSessionsAndTheAccessToken)
{
    // Two users, so the test can show that only the changed user's data is removed.
    const User bob = addUser(QStringLiteral("bob"), UserStatus::Active, false);
    const User alice = addUser(QStringLiteral("alice"), UserStatus::Active, false);
    // Builds a web session snapshot whose 32-byte id is filled with one character, so each
    // character gives a different id.
    const auto snapshot = [](char id, qint64 userId) {
        UserSessionSnapshotProperties properties;
        properties.setClientType(ClientType::Web);
        return UserSessionSnapshot(QByteArray(32, id), userId, properties, QDateTime::currentMSecsSinceEpoch());
    };
    UserSessionSnapshotEngine *snapshots = m_engine->userSessionSnapshotEngine();
    // bob gets two snapshots ('a' and 'c') and alice gets one ('b'), which is why the log message
    // counts 2.
    snapshots->insertOrReplaceUserSessionSnapshot(snapshot('a', bob.userId()));
    snapshots->insertOrReplaceUserSessionSnapshot(snapshot('b', alice.userId()));
    snapshots->insertOrReplaceUserSessionSnapshot(snapshot('c', bob.userId()));
    // One 20-byte token per user, each filled with a different character, so both tokens can be
    // looked up on their own afterwards.
    WebApiAccessTokens tokens;
    tokens.insert(WebApiAccessToken(bob.userId(), 0, QByteArray(20, 'B')));
    tokens.insert(WebApiAccessToken(alice.userId(), 0, QByteArray(20, 'A')));
    m_engine->serverPropertyEngine()->setWebApiAccessTokens(tokens);

    LogCapture log;
    EXPECT_TRUE(CommandLineArgsHandler(changePassword(QStringLiteral("bob"), QStringLiteral("New-42")))
                    .execute(m_engine.get()));
    EXPECT_TRUE(log.contains(QtInfoMsg, QStringLiteral("Ended 2 stored session(s) of user bob and revoked its web API "
                                                       "access token.")))
        << log.messages().join('\n').toStdString();

    // Only alice's snapshot remains.
    const QList<UserSessionSnapshot> left = snapshots->takeAllUserSessionSnapshots();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].userId(), alice.userId());
    const WebApiAccessTokens tokensLeft = m_engine->serverPropertyEngine()->webApiAccessTokens();
    // A lookup of a token that is no longer stored returns -1.
    EXPECT_EQ(tokensLeft.userIdByToken(QByteArray(20, 'B')), -1);
    EXPECT_EQ(tokensLeft.userIdByToken(QByteArray(20, 'A')), alice.userId());
}

} // namespace
