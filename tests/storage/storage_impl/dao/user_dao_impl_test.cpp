/*
 * Tests the user DAO on a real storage. A user round-trips through insert-or-replace and is found
 * by id and by exact, case-sensitive name, also after a commit and reopen. Other cases pin down
 * SQLite REPLACE on the unique name and on rows referenced by pictures, ascending selections split
 * by the admin flag, the stored column form, the fallback for an unknown status, deletion, and the
 * user id counter. makeUser derives every field from the id, so expectSameUser, comparing field by
 * field, catches a row read back under the wrong id.
 */
#include "dao_test_fixture.h"
#include "log_capture.h"

#include "persistent_data_entities/user/user_picture.h"
#include "persistent_data_entities/user/user_set.h"

#include <QtCore/QRegularExpression>

using namespace dao_test;

namespace {

// Every field depends on the id, so users built from different ids differ in each field.
User makeUser(qint64 userId, const QString &userName, bool isAdmin = false)
{
    UserProperties properties;
    properties.setFirstName(QStringLiteral("First %1").arg(userId));
    properties.setEmailAddresses({QStringLiteral("u%1@example.org").arg(userId)});
    return User(userId, userName, QStringLiteral("hash-%1").arg(userId), UserStatus::Suspended, isAdmin, properties,
                1700000000000 + userId, 1700000001000 + userId);
}

// Compares field by field, so a failure names the field that differs.
void expectSameUser(const User &actual, const User &expected)
{
    EXPECT_FALSE(actual.isNull());
    EXPECT_EQ(actual.userId(), expected.userId());
    EXPECT_EQ(actual.userName(), expected.userName());
    EXPECT_EQ(actual.passwordHash(), expected.passwordHash());
    EXPECT_EQ(actual.status(), expected.status());
    EXPECT_EQ(actual.isAdmin(), expected.isAdmin());
    EXPECT_TRUE(actual.properties() == expected.properties());
    EXPECT_EQ(actual.createdUtcMillis(), expected.createdUtcMillis());
    EXPECT_EQ(actual.lastModifiedUtcMillis(), expected.lastModifiedUtcMillis());
}

// Keeps the order userIds() gives; the tests expect it to be ascending.
QList<qint64> idsOf(const UserSet &users)
{
    return users.userIds().values();
}

class UserDaoImplTest : public DaoTest
{
};

TEST_F(UserDaoImplTest, StoredUserIsFoundByIdAndByName)
{
    const User user = makeUser(7, QStringLiteral("alice"), true);
    m_userDao->insertOrReplaceUser(user);

    expectSameUser(m_userDao->findUserByUserId(7), user);
    expectSameUser(m_userDao->findUserByUserName(QStringLiteral("alice")), user);

    // Committed rows read back the same through a new connection and new DAOs.
    commit();
    closeStorage();
    openStorage();
    expectSameUser(m_userDao->findUserByUserId(7), user);
}

TEST_F(UserDaoImplTest, MissingUserIsNullAndNamesMatchCaseSensitively)
{
    m_userDao->insertOrReplaceUser(makeUser(1, QStringLiteral("Alice")));

    EXPECT_TRUE(m_userDao->findUserByUserId(2).isNull());
    // Only the exact spelling matches; another case or an empty name finds nothing.
    EXPECT_TRUE(m_userDao->findUserByUserName(QStringLiteral("alice")).isNull());
    EXPECT_TRUE(m_userDao->findUserByUserName(QStringLiteral("ALICE")).isNull());
    EXPECT_TRUE(m_userDao->findUserByUserName(QString()).isNull());
    EXPECT_FALSE(m_userDao->findUserByUserName(QStringLiteral("Alice")).isNull());
}

// Also for a user whose row is referenced: the replacing row has the same key.
TEST_F(UserDaoImplTest, StoringTheSameIdAgainReplacesTheRow)
{
    m_userDao->insertOrReplaceUser(makeUser(1, QStringLiteral("old")));
    m_userPictureDao->insertOrReplaceUserPicture(UserPicture(1, "png", UserPictureProperties(), 1, 2));
    const User renamed = makeUser(1, QStringLiteral("new"), true);
    m_userDao->insertOrReplaceUser(renamed);

    // Exactly one row remains, and the old name no longer finds anything.
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM USER"), 1);
    expectSameUser(m_userDao->findUserByUserId(1), renamed);
    EXPECT_TRUE(m_userDao->findUserByUserName(QStringLiteral("old")).isNull());
}

// SQLite's REPLACE also removes the other user that holds the same name,
// unless that user's row is still referenced.
TEST_F(UserDaoImplTest, StoringATakenNameReplacesItsHolderUnlessReferenced)
{
    m_userDao->insertOrReplaceUser(makeUser(1, QStringLiteral("same")));
    // User 2 takes the name of user 1, so REPLACE deletes user 1's row to keep names unique.
    m_userDao->insertOrReplaceUser(makeUser(2, QStringLiteral("same")));
    EXPECT_TRUE(m_userDao->findUserByUserId(1).isNull());
    EXPECT_EQ(m_userDao->findUserByUserName(QStringLiteral("same")).userId(), 2);

    // Now user 2 has a picture. Giving user 3 the same name would delete user 2, which the
    // reference forbids, so the whole statement fails: user 2 keeps the name and user 3 is never
    // stored.
    m_userPictureDao->insertOrReplaceUserPicture(UserPicture(2, "png", UserPictureProperties(), 1, 2));
    try {
        m_userDao->insertOrReplaceUser(makeUser(3, QStringLiteral("same")));
        FAIL() << "no exception";
    } catch (const StorageException &exception) {
        EXPECT_EQ(exception.what(), QStringLiteral("constraint failed"));
    }
    EXPECT_EQ(m_userDao->findUserByUserName(QStringLiteral("same")).userId(), 2);
    EXPECT_TRUE(m_userDao->findUserByUserId(3).isNull());
}

TEST_F(UserDaoImplTest, SelectionsAreAscendingAndAdminRolesSplitAllUsers)
{
    EXPECT_TRUE(m_userDao->selectAllUsers().isEmpty());
    EXPECT_TRUE(m_userDao->selectUsersByAdminRole(true).isEmpty());

    // Odd ids become admins: 1, 5, 7 and 9 are admins and 2 is not.
    for (qint64 userId : {5, 2, 9, 1, 7})
        m_userDao->insertOrReplaceUser(makeUser(userId, QStringLiteral("u%1").arg(userId), userId % 2 == 1));
    // Any non-zero IS_ADMIN counts as admin.
    m_userDao->insertOrReplaceUser(makeUser(4, QStringLiteral("u4")));
    // A raw IS_ADMIN of 5 makes user 4 an admin as well, so the admins are 1, 4, 5, 7, 9 and only
    // user 2 is not.
    rawExec("UPDATE USER SET IS_ADMIN = 5 WHERE USER_ID = 4");

    EXPECT_EQ(idsOf(m_userDao->selectAllUsers()), (QList<qint64>{1, 2, 4, 5, 7, 9}));
    const UserSet admins = m_userDao->selectUsersByAdminRole(true);
    EXPECT_EQ(idsOf(admins), (QList<qint64>{1, 4, 5, 7, 9}));
    EXPECT_EQ(idsOf(m_userDao->selectUsersByAdminRole(false)), (QList<qint64>{2}));
    for (const User &admin : admins)
        EXPECT_TRUE(admin.isAdmin());
    expectSameUser(m_userDao->selectAllUsers().find(9), makeUser(9, QStringLiteral("u9"), true));
}

TEST_F(UserDaoImplTest, EmptyTextsAreStoredAsEmptyTextNotNull)
{
    const User user(3, QString(), QString(), UserStatus::Active, false, UserProperties(), 0, 0);
    m_userDao->insertOrReplaceUser(user); // NOT NULL holds for both texts

    // Both texts read back as type text and the properties as blob.
    EXPECT_EQ(queryTypeOf("USER_NAME) FROM USER WHERE USER_ID = 3"), QStringLiteral("text"));
    EXPECT_EQ(queryTypeOf("PASSWORD_HASH) FROM USER WHERE USER_ID = 3"), QStringLiteral("text"));
    EXPECT_EQ(queryTypeOf("PROPERTIES) FROM USER WHERE USER_ID = 3"), QStringLiteral("blob"));
    const User found = m_userDao->findUserByUserId(3);
    expectSameUser(found, user);
    EXPECT_TRUE(found.passwordHash().isEmpty());
}

TEST_F(UserDaoImplTest, StoredFormOfAUser)
{
    m_userDao->insertOrReplaceUser(User(4, QStringLiteral("bob"), QStringLiteral("h"), UserStatus::DeletionInProgress,
                                        true, UserProperties(), 11, 22));
    // Joining the columns with '|' checks the raw stored form in one string. DeletionInProgress is
    // stored as 2 and true as 1.
    EXPECT_EQ(queryTexts("SELECT USER_ID || '|' || USER_NAME || '|' || PASSWORD_HASH || '|' || ACCOUNT_STATUS || '|' "
                         "|| IS_ADMIN || '|' || CREATED_UTC_MILLIS || '|' || LAST_MODIFIED_UTC_MILLIS FROM USER"),
              QStringList{QStringLiteral("4|bob|h|2|1|11|22")});
}

TEST_F(UserDaoImplTest, UnknownStatusReadsAsSuspendedWithALog)
{
    m_userDao->insertOrReplaceUser(makeUser(1, QStringLiteral("a")));
    // 9 is a status that the reader has no value for.
    rawExec("UPDATE USER SET ACCOUNT_STATUS = 9");
    LogCapture log;
    EXPECT_EQ(m_userDao->findUserByUserId(1).status(), UserStatus::Suspended);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected intValue: 9")));
}

TEST_F(UserDaoImplTest, DeletingRemovesTheRowAndAMissingIdIsNoError)
{
    m_userDao->insertOrReplaceUser(makeUser(1, QStringLiteral("a")));
    m_userDao->insertOrReplaceUser(makeUser(2, QStringLiteral("b")));
    m_userDao->deleteUserByUserId(1);
    // Id 42 was never stored, and deleting it raises nothing.
    m_userDao->deleteUserByUserId(42);
    EXPECT_EQ(idsOf(m_userDao->selectAllUsers()), (QList<qint64>{2}));
}

TEST_F(UserDaoImplTest, DeletingAUserWhoHasAPictureFailsAndKeepsWorkingAfterwards)
{
    addUser(1);
    // The picture references user 1, so deleting the user must fail on the constraint.
    m_userPictureDao->insertOrReplaceUserPicture(UserPicture(1, "img", UserPictureProperties(), 1, 2));

    LogCapture log;
    try {
        m_userDao->deleteUserByUserId(1);
        FAIL() << "no exception";
    } catch (const StorageException &exception) {
        EXPECT_EQ(exception.what(), QStringLiteral("constraint failed"));
        // where() must be the DAO method's qualified name followed by a colon and digits.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^storage_impl::UserDaoImpl::deleteUserByUserId:\\d+$"))
                        .match(exception.where())
                        .hasMatch())
            << exception.where().toStdString();
    }
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("constraint failed")));
    EXPECT_FALSE(m_userDao->findUserByUserId(1).isNull());

    // The statement is usable again once the dependent row is gone.
    m_userPictureDao->deleteUserPictureByUserId(1);
    m_userDao->deleteUserByUserId(1);
    EXPECT_TRUE(m_userDao->findUserByUserId(1).isNull());
}

TEST_F(UserDaoImplTest, UserIdsComeFromTheirOwnCounter)
{
    // Taking a room id in between does not move the user counter. User ids go 1, 2, 3, and
    // NEXT_ENTITY_ID ends at 4, one past the last id handed out.
    EXPECT_EQ(m_userDao->nextUserId(), 1);
    EXPECT_EQ(m_userDao->nextUserId(), 2);
    EXPECT_EQ(m_roomDao->nextRoomId(), 1);
    EXPECT_EQ(m_userDao->nextUserId(), 3);
    EXPECT_EQ(queryInt("SELECT NEXT_ENTITY_ID FROM ID_COUNTER WHERE ENTITY_TYPE = 1"), 4);
}

} // namespace
