#include "cache_test_fixture.h"

#include "storage/storage_cache/impl/user_bundle.h"
#include "storage/storage_cache/impl/user_cache.h"

#include "log_capture.h"

#include <QtTest/QTest>

namespace storage_cache_test {
namespace {

class UserCacheTest : public StorageCacheTest
{
protected:
    UserDao *users() { return m_cache->userDao(); }
};

TEST_F(UserCacheTest, LoadsTheTableOnceAndAnswersEveryReadFromMemory)
{
    addUser(1);
    bare()->userDao()->insertOrReplaceUser(makeUser(2, QStringLiteral("boss"), true));

    EXPECT_EQ(users()->selectAllUsers().userIds(), FlatSet<qint64>({1, 2}));
    EXPECT_EQ(users()->findUserByUserId(2).userName(), QStringLiteral("boss"));
    EXPECT_TRUE(users()->findUserByUserId(3).isNull());
    EXPECT_EQ(users()->findUserByUserName(QStringLiteral("user1")).userId(), 1);
    EXPECT_EQ(users()->selectUsersByAdminRole(true).userIds(), FlatSet<qint64>({2}));
    EXPECT_EQ(users()->selectUsersByAdminRole(false).userIds(), FlatSet<qint64>({1}));

    EXPECT_EQ(calls("selectAllUsers"), 1);
    EXPECT_EQ(calls("findUserByUserId") + calls("findUserByUserName") + calls("selectUsersByAdminRole"), 0);
}

TEST_F(UserCacheTest, NameLookupIsExactAndCaseSensitive)
{
    users()->insertOrReplaceUser(makeUser(1, QStringLiteral("Alice")));

    // Before the load (answered by the table) and after it (from memory).
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(users()->findUserByUserName(QStringLiteral("Alice")).userId(), 1);
        EXPECT_TRUE(users()->findUserByUserName(QStringLiteral("alice")).isNull());
        EXPECT_TRUE(users()->findUserByUserName(QStringLiteral("Alic")).isNull());
        EXPECT_TRUE(users()->findUserByUserName(QString()).isNull());
        users()->selectAllUsers();
    }
}

TEST_F(UserCacheTest, RenameDropsTheOldName)
{
    users()->selectAllUsers();
    users()->insertOrReplaceUser(makeUser(1, QStringLiteral("old")));
    users()->insertOrReplaceUser(makeUser(1, QStringLiteral("new")));

    EXPECT_TRUE(users()->findUserByUserName(QStringLiteral("old")).isNull());
    EXPECT_EQ(users()->findUserByUserName(QStringLiteral("new")).userId(), 1);
    EXPECT_EQ(users()->selectAllUsers().size(), 1);
}

// The table's REPLACE resolution deletes another row holding the name; the
// cache must not keep that user.
TEST_F(UserCacheTest, TakingAnotherUsersNameDropsThatUserLikeTheTableDoes)
{
    users()->selectAllUsers();
    users()->insertOrReplaceUser(makeUser(1, QStringLiteral("shared")));
    users()->insertOrReplaceUser(makeUser(2, QStringLiteral("shared")));

    EXPECT_TRUE(bare()->userDao()->findUserByUserId(1).isNull());
    EXPECT_TRUE(users()->findUserByUserId(1).isNull());
    EXPECT_EQ(users()->findUserByUserName(QStringLiteral("shared")).userId(), 2);
    EXPECT_EQ(users()->selectAllUsers().userIds(), FlatSet<qint64>({2}));
}

// The first login after a start asks for one user by name: that must not
// wait for the whole table, which is read only when all users are needed.
TEST_F(UserCacheTest, LookupsOfOneUserBeforeTheLoadAskTheInnerDaoAndLoadNothing)
{
    addUser(1);
    bare()->userDao()->insertOrReplaceUser(makeUser(2, QStringLiteral("Boss")));

    EXPECT_EQ(users()->findUserByUserName(QStringLiteral("user1")).userId(), 1);
    EXPECT_TRUE(users()->findUserByUserName(QStringLiteral("boss")).isNull());
    EXPECT_EQ(users()->findUserByUserId(2).toString(), bare()->userDao()->findUserByUserId(2).toString());
    EXPECT_TRUE(users()->findUserByUserId(3).isNull());
    EXPECT_EQ(calls("selectAllUsers"), 0);
    EXPECT_EQ(calls("findUserByUserName"), 2);
    EXPECT_EQ(calls("findUserByUserId"), 2);
    EXPECT_FALSE(static_cast<storage_cache_impl::UserCache *>(users())->isLoaded());

    // Writes before the load go to the table alone.
    users()->insertOrReplaceUser(makeUser(3));
    users()->deleteUserByUserId(1);
    EXPECT_EQ(calls("selectAllUsers"), 0);
    EXPECT_EQ(users()->findUserByUserId(3).userId(), 3);
    EXPECT_EQ(users()->selectAllUsers().userIds(), FlatSet<qint64>({2, 3}));
    EXPECT_EQ(calls("selectAllUsers"), 1);
    EXPECT_TRUE(users()->findUserByUserId(1).isNull());
    EXPECT_EQ(calls("findUserByUserId"), 3) << "answered from memory once loaded";
}

// After the first login the table is loaded on a later turn of the event
// loop, so that later lookups no longer reach SQLite one by one.
TEST_F(UserCacheTest, AColdLookupQueuesOneLoadForALaterTurn)
{
    addUser(1);
    auto *cache = static_cast<storage_cache_impl::UserCache *>(users());

    EXPECT_EQ(users()->findUserByUserName(QStringLiteral("user1")).userId(), 1);
    EXPECT_EQ(users()->findUserByUserId(1).userId(), 1);
    EXPECT_FALSE(cache->isLoaded());
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache->isLoaded(); }, 30000));
    EXPECT_EQ(calls("selectAllUsers"), 1);

    EXPECT_EQ(users()->findUserByUserId(1).userId(), 1);
    EXPECT_EQ(calls("findUserByUserId"), 1) << "answered from memory once loaded";
    QTest::qWait(20);
    EXPECT_EQ(calls("selectAllUsers"), 1);
}

// A queued load that fails logs, installs nothing and lets the next read
// load again; no exception leaves the event loop.
TEST_F(UserCacheTest, AFailedQueuedLoadIsLoggedAndLeavesTheTableUnloaded)
{
    addUser(1);
    auto *cache = static_cast<storage_cache_impl::UserCache *>(users());
    LogCapture capture;
    log().failNext(QStringLiteral("selectAllUsers"));

    EXPECT_EQ(users()->findUserByUserId(1).userId(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls("selectAllUsers") == 1; }, 30000));
    EXPECT_FALSE(cache->isLoaded());
    EXPECT_TRUE(capture.contains(QStringLiteral("Cannot load the user table:")));
    EXPECT_EQ(users()->selectAllUsers().userIds(), FlatSet<qint64>({1}));
}

TEST_F(UserCacheTest, DeletingAMissingUserStillAsksTheInnerDaoAndChangesNothing)
{
    addUser(1);
    users()->selectAllUsers();
    users()->deleteUserByUserId(7);

    EXPECT_EQ(calls("deleteUserByUserId"), 1);
    EXPECT_EQ(users()->selectAllUsers().userIds(), FlatSet<qint64>({1}));

    users()->deleteUserByUserId(1);
    EXPECT_TRUE(users()->findUserByUserId(1).isNull());
    EXPECT_TRUE(users()->findUserByUserName(QStringLiteral("user1")).isNull());
}

TEST_F(UserCacheTest, AFailedWriteLeavesMemoryAsItWas)
{
    users()->selectAllUsers();
    users()->insertOrReplaceUser(makeUser(1, QStringLiteral("kept")));

    log().failNext(QStringLiteral("insertOrReplaceUser"));
    EXPECT_THROW(users()->insertOrReplaceUser(makeUser(1, QStringLiteral("lost"))), StorageException);
    log().failNext(QStringLiteral("deleteUserByUserId"));
    EXPECT_THROW(users()->deleteUserByUserId(1), StorageException);

    EXPECT_EQ(users()->findUserByUserName(QStringLiteral("kept")).userId(), 1);
    EXPECT_TRUE(users()->findUserByUserName(QStringLiteral("lost")).isNull());
}

// A load that fails must not leave an empty table behind that hides every
// user, for example from the user-name uniqueness check.
TEST_F(UserCacheTest, AFailedLoadInstallsNothingAndTheNextReadLoadsAgain)
{
    addUser(1);
    log().failNext(QStringLiteral("selectAllUsers"));
    EXPECT_THROW(users()->selectUsersByAdminRole(false), StorageException);
    EXPECT_FALSE(static_cast<storage_cache_impl::UserCache *>(users())->isLoaded());

    EXPECT_EQ(users()->selectUsersByAdminRole(false).userIds(), FlatSet<qint64>({1}));
    EXPECT_EQ(calls("selectAllUsers"), 2);
}

TEST_F(UserCacheTest, ClearForgetsTheTableAndToStringCountsTheUsers)
{
    auto *cache = static_cast<storage_cache_impl::UserCache *>(users());
    EXPECT_EQ(cache->toString(), QStringLiteral("UserCache[0]"));
    addUser(1);
    addUser(2);
    users()->selectAllUsers();
    EXPECT_EQ(cache->toString(), QStringLiteral("UserCache[2]"));

    addUser(3); // behind the cache's back
    EXPECT_TRUE(users()->findUserByUserId(3).isNull());
    m_cache->clear();
    EXPECT_FALSE(cache->isLoaded());
    EXPECT_EQ(users()->selectAllUsers().userIds(), FlatSet<qint64>({1, 2, 3}));
    EXPECT_EQ(calls("selectAllUsers"), 2);
}

TEST_F(UserCacheTest, UserPicturesPassEveryCallThrough)
{
    addUser(1);
    UserPictureDao *pictures = m_cache->userPictureDao();
    const UserPicture picture(1, QByteArray("png"), UserPictureProperties(), 1000, 2000);

    pictures->insertOrReplaceUserPicture(picture);
    EXPECT_EQ(pictures->findUserPictureByUserId(1).imageData(), QByteArray("png"));
    EXPECT_EQ(pictures->findUserPictureByUserId(1).imageData(), QByteArray("png"));
    EXPECT_EQ(pictures->userPictureLastModifiedUtcMillisByUserId(1),
              bare()->userPictureDao()->userPictureLastModifiedUtcMillisByUserId(1));
    EXPECT_EQ(pictures->usersPicturesChecksumByUsersIds({1}),
              bare()->userPictureDao()->usersPicturesChecksumByUsersIds({1}));
    EXPECT_EQ(pictures->userPictureCount(), 1);
    pictures->deleteUserPictureByUserId(1);
    EXPECT_TRUE(pictures->findUserPictureByUserId(1).isNull());

    EXPECT_EQ(calls("insertOrReplaceUserPicture"), 1);
    EXPECT_EQ(calls("findUserPictureByUserId"), 3);
    EXPECT_EQ(calls("userPictureLastModifiedUtcMillisByUserId"), 1);
    EXPECT_EQ(calls("usersPicturesChecksumByUsersIds"), 1);
    EXPECT_EQ(calls("userPictureCount"), 1);
    EXPECT_EQ(calls("deleteUserPictureByUserId"), 1);
}

TEST(UserBundleTest, BuildingFromASetEqualsInsertingEachUserInOrder)
{
    const UserSet users(QList<User>{makeUser(3, QStringLiteral("a")), makeUser(1, QStringLiteral("a")),
                                    makeUser(2, QStringLiteral("b"))});
    const storage_cache_impl::UserBundle built(users);
    storage_cache_impl::UserBundle insertedOneByOne;
    for (const User &user : users)
        insertedOneByOne.insertOrReplace(user);
    const storage_cache_impl::UserBundle &inserted = insertedOneByOne;

    for (const storage_cache_impl::UserBundle *bundle : {&built, &inserted}) {
        EXPECT_EQ(bundle->users().userIds(), FlatSet<qint64>({2, 3}));
        EXPECT_EQ(bundle->findByUserName(QStringLiteral("a")).userId(), 3);
        EXPECT_EQ(bundle->findByUserName(QStringLiteral("b")).userId(), 2);
        EXPECT_TRUE(bundle->findByUserId(1).isNull());
    }
}

} // namespace
} // namespace storage_cache_test
