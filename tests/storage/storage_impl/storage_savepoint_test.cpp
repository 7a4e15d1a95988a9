/*
 * Runs StorageSavepoint guards against a minimal Storage, PoolStorage, that forwards savepoint
 * calls and hasUncommittedWrites to the TransactionAutomator of the PoolTest fixture's statement
 * pool and relays its writesLost signal. The tests check that a failed operation's writes are
 * undone while other writes in the same pass commit. They also check that a guard whose
 * transaction was already lost, or whose rollback is refused, does not throw from its destructor
 * but logs at critical level and has writesLost emitted once.
 */
#include "log_capture.h"
#include "pool_test_fixture.h"

#include "storage/storage_interface/storage.h"
#include "storage/storage_interface/storage_savepoint.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace storage_test;

namespace {

// A storage without DAOs whose savepoints and lost-writes reports come from a
// statement pool, as the SQLite storage's do.
class PoolStorage : public Storage
{
public:
    explicit PoolStorage(storage_impl::PreparedStatementPool *pool)
        : Storage(nullptr)
        , m_pool(pool)
    {
        // Connecting signal to signal passes the automator's loss reports on unchanged to this
        // storage's listeners.
        connect(pool->transactionAutomator(), &storage_impl::TransactionAutomator::writesLost, this,
                &Storage::writesLost);
    }

    UserDao *userDao() override { return nullptr; }
    UserPictureDao *userPictureDao() override { return nullptr; }
    RoomDao *roomDao() override { return nullptr; }
    UserToRoomRelationDao *userToRoomRelationDao() override { return nullptr; }
    TextMessageDao *textMessageDao() override { return nullptr; }
    AttachmentDao *attachmentDao() override { return nullptr; }
    AttachmentUploadTaskDao *attachmentUploadTaskDao() override { return nullptr; }
    AttachmentDownloadTaskDao *attachmentDownloadTaskDao() override { return nullptr; }
    LocalDataItemDao *localDataItemDao() override { return nullptr; }
    ServerPropertyDao *serverPropertyDao() override { return nullptr; }
    UserSessionSnapshotDao *userSessionSnapshotDao() override { return nullptr; }
    const QString &databaseFilePathName() const override { return m_pool->database()->databaseFilePathName(); }

    qint64 setSavepoint() override { return m_pool->transactionAutomator()->setSavepoint(); }
    void rollbackToSavepoint(qint64 savepointId) override
    {
        m_pool->transactionAutomator()->rollbackToSavepoint(savepointId);
    }
    void releaseSavepoint(qint64 savepointId) override
    {
        m_pool->transactionAutomator()->releaseSavepoint(savepointId);
    }
    // An open pass transaction is what counts as uncommitted writes here.
    bool hasUncommittedWrites() const override { return m_pool->transactionAutomator()->isTransactionOpen(); }

private:
    storage_impl::PreparedStatementPool *m_pool;
};

class StorageSavepointTest : public PoolTest
{
protected:
    void SetUp() override
    {
        PoolTest::SetUp();
        m_storage = std::make_unique<PoolStorage>(m_pool.get());
    }
    void TearDown() override
    {
        // Reset before PoolTest::TearDown runs, because the storage keeps a raw pointer to the
        // fixture's pool.
        m_storage.reset();
        PoolTest::TearDown();
    }

    // An operation of two writes, the second of which may fail.
    void insertItemWithMember(qint64 itemId, qint64 memberItemId)
    {
        // When the second write throws, release is skipped and the guard's destructor rolls back
        // the item as well.
        StorageSavepoint savepoint(m_storage.get());
        insertItem(itemId);
        write(insertMemberSql, memberItemId, 7);
        savepoint.release();
    }

    std::unique_ptr<PoolStorage> m_storage;
};

TEST_F(StorageSavepointTest, FailedOperationCommitsNoneOfItsWrites)
{
    // Written outside any guard, so no later failure touches it.
    insertItem(1);
    EXPECT_THROW(insertItemWithMember(2, 999), StorageException);
    EXPECT_NO_THROW(insertItemWithMember(3, 3));
    ASSERT_TRUE(finishPass(automator()));
    EXPECT_EQ(committedCount("ITEM"), 2); // 1 and 3, not 2
    EXPECT_EQ(committedCount("MEMBER"), 1);
    // An undone operation is not reported as a lost write.
    EXPECT_TRUE(m_lostReasons.isEmpty());
}

TEST_F(StorageSavepointTest, GuardOfALostTransactionDoesNotThrowAndTheOwnerIsTold)
{
    QSignalSpy lost(m_storage.get(), &Storage::writesLost);
    LogCapture log;
    // Inside the block, ROLLBACK runs directly on the connection and ends the transaction under
    // the guard, whose destructor then has nothing to roll back to.
    EXPECT_NO_THROW({
        StorageSavepoint savepoint(m_storage.get());
        insertItem(1);
        ASSERT_FALSE(m_database->exec("ROLLBACK").isError());
    });
    EXPECT_EQ(lost.count(), 1);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("The transaction was rolled back by SQLite")));
    ASSERT_TRUE(finishPass(automator()));
    // Item 1 went with the rolled-back transaction, so the pass commits nothing.
    EXPECT_EQ(commits(), 0);
}

TEST_F(StorageSavepointTest, RefusedRollbackInTheGuardIsLoggedAndLosesThePass)
{
    QSignalSpy lost(m_storage.get(), &Storage::writesLost);
    TransactionDenier denier(m_database.get());
    insertItem(1);
    LogCapture log;
    // The denial comes after both inserts, so only the guard's ROLLBACK TO is refused.
    EXPECT_NO_THROW({
        StorageSavepoint savepoint(m_storage.get());
        insertItem(2);
        denier.deny(QStringLiteral("SAVEPOINT ROLLBACK"));
    });
    EXPECT_EQ(lost.count(), 1);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("authorization denied")));
    // The whole pass transaction is ended rather than kept half undone.
    EXPECT_FALSE(m_database->isInTransaction());
    denier.allowAll();
    ASSERT_TRUE(finishPass(automator()));
    // Item 1, written before the guard, is lost with the pass.
    EXPECT_EQ(committedCount("ITEM"), 0);
}

} // namespace
