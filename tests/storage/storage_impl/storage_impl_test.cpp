/*
 * Exercises StorageImpl against real files in a per-test temporary folder. It covers constructor
 * failures, each thrown as a StorageException whose where begins with "StorageImpl::StorageImpl:",
 * and the tables, foreign keys and journal mode of a new database. It also covers reopening
 * without loss, file permissions, and how savepoints and refused commits reach the DAOs and the
 * writesLost signal. The storage's own connection is reached through
 * SQLiteDatabaseRegistry::acquire with the file's path, while a separate SQLiteDatabase reader
 * sees only committed rows.
 */
#include "file_mode.h"
#include "log_capture.h"
#include "pool_test_fixture.h"

#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_interface/dao/room_dao.h"
#include "storage/storage_interface/dao/text_message_dao.h"
#include "storage/storage_interface/dao/user_dao.h"
#include "storage/storage_interface/dao/user_to_room_relation_dao.h"
#include "storage/storage_impl/sqlite/sqlite_database_registry.h"
#include "storage/storage_interface/storage_exception.h"
#include "storage/storage_impl/storage_impl.h"
#include "storage/storage_interface/storage_savepoint.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace storage_test;

namespace {

// Calls f, which must throw StorageException from the constructor.
template<typename F>
QString constructorFailure(F f)
{
    try {
        f();
    } catch (const StorageException &exception) {
        // Every constructor failure must name the constructor as its location; only the message is
        // returned for comparison.
        EXPECT_TRUE(exception.where().startsWith(QStringLiteral("StorageImpl::StorageImpl:")))
            << exception.where().toStdString();
        return exception.what();
    }
    // This failure is non-fatal, so the caller's comparison with the returned empty string also
    // fails and shows the expected text.
    ADD_FAILURE() << "no StorageException";
    return QString();
}

// Steps through every row, reading column 0 as text, and finalizes the statement before returning
// the list.
QStringList column0(SQLiteDatabase *database, const QByteArray &sql)
{
    SQLiteStatement statement = database->prepare(sql);
    QStringList values;
    while (statement.step() == SQLiteStepResult::Row) {
        QString value;
        statement.columnText(0, value);
        values.append(value);
    }
    statement.finalize();
    return values;
}

// Gives the user and the room the same id, so a relation or message naming id 1 for both passes
// the foreign keys.
void addUserAndRoom(Storage *storage, qint64 id)
{
    storage->userDao()->insertOrReplaceUser(User(id, QStringLiteral("user%1").arg(id), QStringLiteral("hash"),
                                                 UserStatus::Active, false, UserProperties(), 1, 2));
    storage->roomDao()->insertOrReplaceRoom(
        Room(id, RoomType::Public, QStringLiteral("room%1").arg(id), RoomProperties(), 1, 2));
}

// The third argument is the room, 1, so the message needs addUserAndRoom(storage, 1) to have run
// first.
TextMessage textMessage(qint64 id)
{
    return TextMessage(id, 1, 1, 0, TextMessageType::Regular, TextMarkupType::TextPlain, QStringLiteral("hi"),
                       TextMessageProperties(), 10, 20);
}

class StorageImplTest : public testing::Test
{
protected:
    std::unique_ptr<StorageImpl> open(const QString &path)
    {
        return std::make_unique<StorageImpl>(path, nullptr);
    }

    // A fresh temporary file per test; its folder also hosts the sibling paths that some tests
    // build.
    TempDatabaseFile m_file;
};

TEST_F(StorageImplTest, EmptyPathFailsBeforeTouchingAnything)
{
    EXPECT_EQ(constructorFailure([] { StorageImpl storage(QString(), nullptr); }),
              QStringLiteral("The databaseFilePathName is empty."));
}

TEST_F(StorageImplTest, NewFileHoldsTheTwelveTablesInOrderWithForeignKeysOn)
{
    // None of a/b/c exists yet, so the constructor must create the whole chain of folders.
    const QString path = m_file.dirPath() + QStringLiteral("/a/b/c/kestro.sqlite");
    std::unique_ptr<StorageImpl> storage = open(path);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(storage->databaseFilePathName(), path);

    SQLiteDatabase reader(path);
    // Ordering by rowid gives the order in which the tables were created.
    EXPECT_EQ(column0(&reader, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"),
              (QStringList{"ID_COUNTER", "USER", "USER_PICTURE", "ROOM", "USER_TO_ROOM_RELATION", "TEXT_MESSAGE",
                           "ATTACHMENT", "ATTACHMENT_UPLOAD_TASK", "ATTACHMENT_DOWNLOAD_TASK", "LOCAL_DATA_ITEM",
                           "SERVER_PROPERTY", "USER_SESSION_SNAPSHOT"}));
    // The storage's own connection, from the thread's registry.
    EXPECT_EQ(queryInt(SQLiteDatabaseRegistry::acquire(path), "PRAGMA foreign_keys"), 1);
    EXPECT_EQ(column0(SQLiteDatabaseRegistry::acquire(path), "PRAGMA journal_mode"), QStringList{"delete"});
}

TEST_F(StorageImplTest, FolderThatCannotBeCreated)
{
    // A plain file named blocker makes every folder below it impossible to create; the expected
    // text names the absolute folder, not the file.
    QFile blocker(m_file.dirPath() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = m_file.dirPath() + QStringLiteral("/blocker/sub/kestro.sqlite");
    EXPECT_EQ(constructorFailure([this, &path] { open(path); }),
              QStringLiteral("Cannot create folder: ") + QFileInfo(path).absolutePath());
}

// A path that cannot be opened fails with its own text; the failed connection
// is not kept, so the path works once the obstacle is gone.
TEST_F(StorageImplTest, DatabaseThatCannotBeOpenedAndLaterCan)
{
    const QString path = m_file.dirPath() + QStringLiteral("/kestro.sqlite");
    // SQLite cannot open a folder as a database, which produces the open failure.
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file should be
    {
        LogCapture log;
        EXPECT_EQ(constructorFailure([this, &path] { open(path); }), QStringLiteral("Cannot open database: ") + path);
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("unable to open database file")));
    }
    ASSERT_TRUE(QDir(path).removeRecursively());
    std::unique_ptr<StorageImpl> storage = open(path);
    // A count of 0 shows that the second construction opened and created a working database.
    EXPECT_EQ(storage->textMessageDao()->textMessageCount(), 0);
}

// An existing empty file (an interrupted copy or restore) is no new database:
// it is refused with its path and left as it was, with nothing beside it.
TEST_F(StorageImplTest, EmptyExistingFileIsRefusedAndLeftAsItWas)
{
    const QString path = m_file.path();
    {
        QFile empty(path);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    const QString failure = constructorFailure([this, &path] { open(path); });
    // Only the start is compared, because the message may go on after the size.
    EXPECT_TRUE(failure.startsWith(QStringLiteral("The database file %1 is empty (0 bytes)").arg(path)))
        << failure.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), 0);
    // Only the file itself remains, hidden entries included: no journal or new database was
    // created beside it.
    EXPECT_EQ(QDir(m_file.dirPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QFileInfo(path).fileName()});

    // Once it is gone, the path gets a new database.
    ASSERT_TRUE(QFile::remove(path));
    std::unique_ptr<StorageImpl> storage = open(path);
    // A non-zero size shows that the schema was written this time.
    EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST_F(StorageImplTest, ReopeningAnExistingFileKeepsItsRows)
{
    {
        std::unique_ptr<StorageImpl> storage = open(m_file.path());
        addUserAndRoom(storage.get(), 1);
        // On an empty table nextTextMessageId gives 1, as the checks after reopening confirm:
        // message 1 is found and the next id is 2.
        storage->textMessageDao()->insertTextMessage(textMessage(storage->textMessageDao()->nextTextMessageId()));
        // Destroyed without a pass of the event loop: the open transaction is
        // committed on the way.
    }
    SQLiteDatabase reader(m_file.path());
    // The schema text is read before reopening and the reader is closed. The comparison at the end
    // then shows that opening an existing file leaves its tables as they were.
    const QStringList schema = column0(&reader, "SELECT sql FROM sqlite_master ORDER BY rowid");
    reader.close();

    std::unique_ptr<StorageImpl> storage = open(m_file.path());
    // Each of the eleven DAO accessors must still answer after reopening.
    EXPECT_NE(storage->userDao(), nullptr);
    EXPECT_NE(storage->userPictureDao(), nullptr);
    EXPECT_NE(storage->roomDao(), nullptr);
    EXPECT_NE(storage->userToRoomRelationDao(), nullptr);
    EXPECT_NE(storage->textMessageDao(), nullptr);
    EXPECT_NE(storage->attachmentDao(), nullptr);
    EXPECT_NE(storage->attachmentUploadTaskDao(), nullptr);
    EXPECT_NE(storage->attachmentDownloadTaskDao(), nullptr);
    EXPECT_NE(storage->localDataItemDao(), nullptr);
    EXPECT_NE(storage->serverPropertyDao(), nullptr);
    EXPECT_NE(storage->userSessionSnapshotDao(), nullptr);
    EXPECT_EQ(storage->textMessageDao()->findTextMessageByTextMessageId(1), textMessage(1));
    EXPECT_EQ(storage->textMessageDao()->nextTextMessageId(), 2);
    EXPECT_FALSE(storage->userDao()->findUserByUserId(1).isNull());
    EXPECT_EQ(column0(SQLiteDatabaseRegistry::acquire(m_file.path()), "SELECT sql FROM sqlite_master ORDER BY rowid"),
              schema);
}

// The database holds the private key and the password hashes: a new file and
// its journal are the server's user's alone; an existing file keeps its mode
// and opens, with a warning when others may read it.
TEST_F(StorageImplTest, NewDatabaseAndJournalAreOwnerOnlyAndAReadableOldOneIsReported)
{
    using test_support::fileMode;
    // With umask 022 a default file would be 0644, so 0600 shows the mode is set explicitly.
    const test_support::ScopedUmask usualUmask(022);
    const QString warning = QStringLiteral("may be read by other users of this machine");
    {
        LogCapture log;
        std::unique_ptr<StorageImpl> storage = open(m_file.path());
        EXPECT_EQ(fileMode(m_file.path()), 0600);
        // The first write opens the turn's transaction, with its journal.
        addUserAndRoom(storage.get(), 1);
        // Checked before the pass commits, while the journal still exists.
        EXPECT_EQ(fileMode(m_file.path() + QStringLiteral("-journal")), 0600);
        EXPECT_FALSE(log.contains(QtWarningMsg, warning));
    }
    {
        LogCapture log;
        std::unique_ptr<StorageImpl> storage = open(m_file.path());
        // Reopening a file that is still 0600 gives no warning.
        EXPECT_FALSE(log.contains(QtWarningMsg, warning));
    }

    // 0644 is readable by everyone and 0640 by the group only; both count as readable by others.
    for (const int oldMode : {0644, 0640}) {
        ASSERT_EQ(::chmod(QFile::encodeName(m_file.path()).constData(), mode_t(oldMode)), 0);
        LogCapture log;
        std::unique_ptr<StorageImpl> storage = open(m_file.path());
        EXPECT_TRUE(log.contains(QtWarningMsg, warning)) << log.messages().join('\n').toStdString();
        EXPECT_TRUE(log.contains(QtWarningMsg, m_file.path()));
        // The mode is reported but never changed, and the data stays readable.
        EXPECT_EQ(fileMode(m_file.path()), oldMode);
        EXPECT_FALSE(storage->userDao()->findUserByUserId(1).isNull());
    }
}

TEST_F(StorageImplTest, ForeignKeysAreEnforced)
{
    std::unique_ptr<StorageImpl> storage = open(m_file.path());
    addUserAndRoom(storage.get(), 1);
    // Captures the logs of the two failed writes below.
    LogCapture log;
    // Id 2 has neither a user nor a room row, so whichever side it names breaks a foreign key.
    EXPECT_THROW(storage->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(
                     UserToRoomRelation(2, 1, UserToRoomRelationProperties())),
                 StorageException);
    const TextMessage orphan(5, 1, 7, 0, TextMessageType::Regular, TextMarkupType::TextPlain, QString(),
                             TextMessageProperties(), 1, 1); // room 7 has no row
    EXPECT_THROW(storage->textMessageDao()->insertTextMessage(orphan), StorageException);
    EXPECT_EQ(storage->textMessageDao()->textMessageCount(), 0);
}

TEST_F(StorageImplTest, SavepointsUndoTheWritesOfAFailedOperation)
{
    std::unique_ptr<StorageImpl> storage = open(m_file.path());
    addUserAndRoom(storage.get(), 1);
    LogCapture log;
    {
        StorageSavepoint savepoint(storage.get());
        storage->textMessageDao()->insertTextMessage(textMessage(1));
        // Inserting id 1 again fails, so the savepoint is never released and its destructor undoes
        // both inserts.
        EXPECT_THROW(storage->textMessageDao()->insertTextMessage(textMessage(1)), StorageException);
        // Not released: rolled back.
    }
    {
        StorageSavepoint savepoint(storage.get());
        storage->textMessageDao()->insertTextMessage(textMessage(2));
        savepoint.release();
    }
    // Waits for the pass's commit, because the second connection sees only committed rows.
    ASSERT_TRUE(pumpUntil([&storage] { return !SQLiteDatabaseRegistry::acquire(storage->databaseFilePathName())
                                                    ->isInTransaction(); }));
    SQLiteDatabase reader(m_file.path());
    // Only message 2 survives: the first savepoint took message 1 with it.
    EXPECT_EQ(column0(&reader, "SELECT TEXT_MESSAGE_ID FROM TEXT_MESSAGE"), QStringList{"2"});
}

// Writes that SQLite undid after they were reported done reach the storage's
// listeners.
TEST_F(StorageImplTest, LostWritesAreAnnounced)
{
    std::unique_ptr<StorageImpl> storage = open(m_file.path());
    QSignalSpy lost(storage.get(), &Storage::writesLost);
    SQLiteDatabase *connection = SQLiteDatabaseRegistry::acquire(m_file.path());
    // Denying COMMIT lets the writes succeed and makes the end-of-pass commit fail after they were
    // reported done.
    TransactionDenier denier(connection);
    denier.deny(QStringLiteral("COMMIT"));
    LogCapture log;
    addUserAndRoom(storage.get(), 1);
    // The commit runs from the event loop, so the signal is waited for rather than checked at
    // once.
    ASSERT_TRUE(lost.wait(10000));
    // The signal's first argument is the reason, here the refusal's SQLite text.
    EXPECT_EQ(lost.constFirst().constFirst().toString(), QStringLiteral("authorization denied"));
    // Lifted before the read so that the lookup itself is not refused.
    denier.allowAll();
    // The user added before the refused commit is gone.
    EXPECT_TRUE(storage->userDao()->findUserByUserId(1).isNull());
}

} // namespace
