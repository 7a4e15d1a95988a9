/*
 * Tests the SQLite wrapper that the storage is built on: result codes and their texts, connections
 * that failed to open or were closed, and failed exec, preparation and step that leave the
 * connection usable. It also covers the resetter, the binder and the row reader (including empty
 * and NULL values), conversions between storage classes, and closing with a statement still open.
 * The last test checks the registry, which hands out one connection per path and thread.
 * Statements from prepare are values the test finalizes, while createStatement returns a heap
 * object the test owns.
 */
#include "log_capture.h"
#include "storage_test_support.h"

#include "storage/storage_impl/sqlite/sqlite_binder.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "storage/storage_impl/sqlite/sqlite_database_registry.h"
#include "storage/storage_impl/sqlite/sqlite_result_code.h"
#include "storage/storage_impl/sqlite/sqlite_row_reader.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"
#include "storage/storage_impl/sqlite/sqlite_statement_resetter.h"

#include <QtCore/QDir>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <memory>

using storage_test::queryInt;
using storage_test::TempDatabaseFile;

namespace {

TEST(SQLiteResultCode, ErrorFlagAndText)
{
    struct Case
    {
        int code;
        bool isError;
        QString text;
    };
    // Non-error codes have no text, and an extended code such as SQLITE_CONSTRAINT_FOREIGNKEY
    // reports the text of its primary code.
    const Case cases[] = {
        {SQLITE_OK, false, QString()},
        {SQLITE_ROW, false, QString()},
        {SQLITE_DONE, false, QString()},
        {SQLITE_ERROR, true, QStringLiteral("SQL logic error")},
        {SQLITE_BUSY, true, QStringLiteral("database is locked")},
        {SQLITE_CANTOPEN, true, QStringLiteral("unable to open database file")},
        {SQLITE_CONSTRAINT_FOREIGNKEY, true, QStringLiteral("constraint failed")},
        {SQLITE_FULL, true, QStringLiteral("database or disk is full")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SQLiteResultCode(c.code).isError(), c.isError);
        EXPECT_EQ(SQLiteResultCode(c.code).errorText(), c.text);
    }
}

class SQLiteDatabaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_database = std::make_unique<SQLiteDatabase>(m_file.path());
        ASSERT_TRUE(m_database->isOpen());
        ASSERT_FALSE(m_database->exec("PRAGMA foreign_keys = ON").isError());
        // PARENT starts with row 1, so a child pointing to 1 is valid and inserting parent 1 again
        // is a duplicate.
        ASSERT_FALSE(m_database->exec("CREATE TABLE PARENT (ID INTEGER PRIMARY KEY);"
                                      "CREATE TABLE CHILD (ID INTEGER PRIMARY KEY, PARENT_ID INTEGER NOT NULL "
                                      "REFERENCES PARENT (ID));"
                                      "CREATE TABLE VALS (I INTEGER, T TEXT, B BLOB);"
                                      "INSERT INTO PARENT VALUES (1)")
                         .isError());
    }

    qint64 count(const char *table) { return queryInt(m_database.get(), QByteArray("SELECT COUNT(*) FROM ") + table); }

    TempDatabaseFile m_file;
    std::unique_ptr<SQLiteDatabase> m_database;
};

TEST(SQLiteDatabaseOpen, FolderThatDoesNotExistFailsAndRefusesWork)
{
    TempDatabaseFile file;
    LogCapture log;
    // The constructor logs a critical message and keeps SQLITE_CANTOPEN as the connection's code.
    SQLiteDatabase database(file.dirPath() + QStringLiteral("/missing/folder/db.sqlite"));
    EXPECT_FALSE(database.isOpen());
    EXPECT_EQ(database.handle(), nullptr);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("unable to open database file")));
    EXPECT_EQ(database.code().value(), SQLITE_CANTOPEN);

    // exec does not run anything; it returns the stored code unchanged.
    EXPECT_EQ(database.exec("CREATE TABLE T (X)").value(), SQLITE_CANTOPEN);
    SQLiteStatement statement = database.prepare("SELECT 1");
    EXPECT_EQ(statement.handle(), nullptr);
    EXPECT_EQ(statement.step(), SQLiteStepResult::Error);
    // On a connection that is not open, createStatement returns null, whereas an open connection
    // given bad SQL returns an invalid object; the failed prepare just before has moved the code
    // to SQLITE_ERROR.
    EXPECT_EQ(database.createStatement("SELECT 1"), nullptr);
    EXPECT_EQ(database.code().value(), SQLITE_ERROR);
    EXPECT_FALSE(database.isInTransaction());
    // SQLite does not create missing folders, so nothing is left on disk.
    EXPECT_FALSE(QDir(file.dirPath() + QStringLiteral("/missing")).exists());
}

TEST(SQLiteDatabaseOpen, ClosedConnectionDoesNotReportSuccess)
{
    TempDatabaseFile file;
    SQLiteDatabase database(file.path());
    ASSERT_TRUE(database.isOpen());
    database.close();
    EXPECT_FALSE(database.isOpen());
    // After close, work fails instead of reporting success.
    EXPECT_TRUE(database.exec("SELECT 1").isError());
    EXPECT_TRUE(database.prepare("SELECT 1").code().isError());
    database.close(); // a second close does nothing
}

// A failed exec is reported through its result but the next one runs.
TEST_F(SQLiteDatabaseTest, FailedExecDoesNotDisableTheConnection)
{
    struct Case
    {
        QByteArray sql;
        int code;
        QString text;
    };
    const Case cases[] = {
        {"SELEC 1", SQLITE_ERROR, QStringLiteral("SQL logic error")},
        {"INSERT INTO MISSING_TABLE VALUES (1)", SQLITE_ERROR, QStringLiteral("SQL logic error")},
        {"INSERT INTO CHILD VALUES (1, 99)", SQLITE_CONSTRAINT_FOREIGNKEY, QStringLiteral("constraint failed")},
        {"PRAGMA query_only = ON; INSERT INTO PARENT VALUES (5)", SQLITE_READONLY,
         QStringLiteral("attempt to write a readonly database")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql.constData());
        const SQLiteResultCode code = m_database->exec(c.sql);
        EXPECT_EQ(code.value(), c.code);
        EXPECT_EQ(code.errorText(), c.text);
        // The connection keeps the code of its last exec.
        EXPECT_EQ(m_database->code(), code);

        ASSERT_FALSE(m_database->exec("PRAGMA query_only = OFF; PRAGMA foreign_keys = ON").isError());
        EXPECT_FALSE(m_database->exec("INSERT INTO PARENT VALUES (NULL)").isError());
        SQLiteStatement statement = m_database->prepare("SELECT COUNT(*) FROM PARENT");
        EXPECT_TRUE(statement.isValid());
        EXPECT_EQ(statement.step(), SQLiteStepResult::Row);
        statement.finalize();
    }
    EXPECT_EQ(count("PARENT"), 5);
    EXPECT_EQ(count("CHILD"), 0);
}

TEST_F(SQLiteDatabaseTest, FailedOneOffPreparationDoesNotDisableTheConnection)
{
    SQLiteStatement failed = m_database->prepare("SELECT * FROM MISSING_TABLE");
    EXPECT_EQ(failed.handle(), nullptr);
    EXPECT_EQ(failed.code().errorText(), QStringLiteral("SQL logic error"));
    EXPECT_EQ(failed.step(), SQLiteStepResult::Error);
    failed.finalize();

    // Valid text gives a caller-owned statement, which is finalized before the unique_ptr deletes
    // it.
    std::unique_ptr<SQLiteStatement> kept(m_database->createStatement("SELECT ID FROM PARENT"));
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->isValid());
    EXPECT_EQ(kept->step(), SQLiteStepResult::Row);
    kept->finalize();

    // Bad SQL on an open connection still gives an object, but an invalid one with no handle.
    std::unique_ptr<SQLiteStatement> bad(m_database->createStatement("SELECT FROM"));
    ASSERT_NE(bad, nullptr);
    EXPECT_FALSE(bad->isValid());
    EXPECT_EQ(bad->handle(), nullptr);
    EXPECT_EQ(m_database->code().value(), SQLITE_ERROR);

    SQLiteStatement next = m_database->prepare("SELECT COUNT(*) FROM PARENT");
    EXPECT_TRUE(next.isValid());
    next.finalize();
    EXPECT_FALSE(m_database->exec("INSERT INTO PARENT VALUES (2)").isError());
}

// A constraint violation: the failed step stays failed (its new bindings not
// applied) until reset, and the reset makes the statement usable again.
TEST_F(SQLiteDatabaseTest, FailedStepIsRefusedUntilResetThenWorksAgain)
{
    std::unique_ptr<SQLiteStatement> insert(m_database->createStatement("INSERT INTO CHILD VALUES (?, ?)"));
    ASSERT_TRUE(insert->isValid());

    // Parent 99 does not exist, so the immediate foreign key fails at the step.
    SQLiteBinder(insert.get()) << qint64(10) << qint64(99);
    {
        LogCapture log;
        EXPECT_EQ(insert->step(), SQLiteStepResult::Error);
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("constraint failed")));
    }
    EXPECT_EQ(insert->code().value(), SQLITE_CONSTRAINT_FOREIGNKEY);

    // Until reset, binds are not applied and step does not reach SQLite.
    EXPECT_EQ(insert->bindInt64(2, 1).value(), SQLITE_CONSTRAINT_FOREIGNKEY);
    EXPECT_EQ(insert->step(), SQLiteStepResult::Error);
    EXPECT_EQ(count("CHILD"), 0);

    // reset clears the stored failure to SQLITE_OK, and the new bindings replace the old ones;
    // parent 1 exists, so the insert then succeeds.
    insert->reset();
    EXPECT_EQ(insert->code().value(), SQLITE_OK);
    EXPECT_TRUE(insert->isValid());
    SQLiteBinder(insert.get()) << qint64(10) << qint64(1);
    EXPECT_EQ(insert->step(), SQLiteStepResult::Done);
    EXPECT_EQ(count("CHILD"), 1);
    insert->finalize();
}

TEST_F(SQLiteDatabaseTest, ResetterResetsAfterAFailureAndOnUnwinding)
{
    std::unique_ptr<SQLiteStatement> insert(m_database->createStatement("INSERT INTO PARENT VALUES (?)"));
    auto insertParent = [&](qint64 id) {
        SQLiteStatementResetter resetter(insert.get());
        SQLiteBinder(insert.get()) << id;
        if (insert->step() != SQLiteStepResult::Done)
            throw insert->code().value();
    };
    // Parent 1 already exists. The resetter resets the statement while the exception unwinds, so
    // parents 2 and 3 go in, giving 3 rows with the seed.
    EXPECT_THROW(insertParent(1), int); // duplicate primary key
    EXPECT_TRUE(insert->isValid());
    EXPECT_NO_THROW(insertParent(2));
    EXPECT_NO_THROW(insertParent(3));
    EXPECT_EQ(count("PARENT"), 3);
    insert->finalize();
}

TEST_F(SQLiteDatabaseTest, ValuesRoundTripThroughBinderAndRowReader)
{
    std::unique_ptr<SQLiteStatement> insert(m_database->createStatement("INSERT INTO VALS VALUES (?, ?, ?)"));
    const QString text = QStringLiteral("Grüße, \u4e16\u754c");
    const QByteArray blob("\x00\x01\xff", 3);
    // The text has non-ASCII characters and the blob holds a zero byte and 0xff, so both UTF-8
    // text and byte-exact blobs are checked.
    SQLiteBinder(insert.get()) << qint64(-1234567890123) << text << blob;
    ASSERT_EQ(insert->step(), SQLiteStepResult::Done);
    insert->finalize();

    SQLiteStatement select = m_database->prepare("SELECT I, T, B, I, I != 0 FROM VALS");
    ASSERT_EQ(select.step(), SQLiteStepResult::Row);
    qint64 i = 0;
    QString t;
    QByteArray b;
    int small = 0;
    bool flag = false;
    SQLiteRowReader(&select) >> i >> t >> b >> small >> flag;
    EXPECT_EQ(i, -1234567890123);
    EXPECT_EQ(t, text);
    EXPECT_EQ(b, blob);
    EXPECT_EQ(small, int(qint64(-1234567890123) & 0xffffffff));
    EXPECT_TRUE(flag);
    EXPECT_EQ(select.step(), SQLiteStepResult::Done);
    select.finalize();
}

// Empty texts and blobs are stored as zero-length values, never as NULL, and
// NULL columns read as empty or zero.
TEST_F(SQLiteDatabaseTest, EmptyValuesAreNotNullAndNullReadsEmpty)
{
    std::unique_ptr<SQLiteStatement> insert(m_database->createStatement("INSERT INTO VALS VALUES (?, ?, ?)"));
    SQLiteBinder(insert.get()) << qint64(1) << QString() << QByteArray();
    ASSERT_EQ(insert->step(), SQLiteStepResult::Done);
    insert->reset();
    // A null and an empty QString, and a null and an empty QByteArray, are bound; the two counts
    // below show all four stored as zero-length values.
    SQLiteBinder(insert.get()) << qint64(2) << QStringLiteral("") << QByteArray("");
    ASSERT_EQ(insert->step(), SQLiteStepResult::Done);
    insert->finalize();
    EXPECT_EQ(queryInt(m_database.get(), "SELECT COUNT(*) FROM VALS WHERE T IS NULL OR B IS NULL"), 0);
    EXPECT_EQ(queryInt(m_database.get(), "SELECT COUNT(*) FROM VALS WHERE LENGTH(B) = 0 AND T = ''"), 2);

    SQLiteStatement select = m_database->prepare("SELECT NULL, NULL, NULL, NULL, NULL, B FROM VALS");
    ASSERT_EQ(select.step(), SQLiteStepResult::Row);
    QString t = QStringLiteral("old");
    QByteArray b = "old";
    int small = 7;
    qint64 big = 7;
    bool flag = true;
    QByteArray stored = "old";
    // NULL columns overwrite the preset values with empty, zero and false, so the reader assigns
    // rather than skips; the last column is the stored empty blob.
    SQLiteRowReader(&select) >> t >> b >> small >> big >> flag >> stored;
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(small, 0);
    EXPECT_EQ(big, 0);
    EXPECT_FALSE(flag);
    EXPECT_TRUE(stored.isEmpty());
    select.finalize();
}

TEST_F(SQLiteDatabaseTest, ColumnsConvertBetweenStorageClasses)
{
    ASSERT_FALSE(m_database->exec("INSERT INTO VALS VALUES (-42, 'x', X'6869')").isError());
    SQLiteStatement select = m_database->prepare("SELECT I, B FROM VALS");
    ASSERT_EQ(select.step(), SQLiteStepResult::Row);
    QByteArray integerAsBlob;
    QString blobAsText;
    // SQLite converts on request: the integer reads back as its decimal text, and the blob reads
    // as text.
    select.columnBlob(0, integerAsBlob);
    select.columnText(1, blobAsText);
    EXPECT_EQ(integerAsBlob, QByteArray("-42"));
    EXPECT_EQ(blobAsText, QStringLiteral("hi"));
    select.finalize();
}

TEST_F(SQLiteDatabaseTest, ReadsOnAFailedStatementLeaveVariablesUntouched)
{
    SQLiteStatement failed = m_database->prepare("SELECT * FROM MISSING_TABLE");
    qint64 value = 5;
    QString text = QStringLiteral("kept");
    // The statement has no handle, so the reader leaves the variables alone, unlike a NULL column,
    // which clears them.
    SQLiteRowReader(&failed) >> value >> text;
    EXPECT_EQ(value, 5);
    EXPECT_EQ(text, QStringLiteral("kept"));
}

TEST_F(SQLiteDatabaseTest, CloseWithAStatementLeftOpenIsLoggedAndDoesNotLeak)
{
    std::unique_ptr<SQLiteStatement> forgotten(m_database->createStatement("SELECT 1"));
    LogCapture log;
    // An unfinalized statement makes the close report "database is locked", yet the connection is
    // still marked closed.
    m_database->close();
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("database is locked")));
    EXPECT_FALSE(m_database->isOpen());
    forgotten->finalize(); // lets SQLite finish closing
}

TEST(SQLiteDatabaseRegistry, OneConnectionPerPathAndThread)
{
    TempDatabaseFile file;
    SQLiteDatabase *first = SQLiteDatabaseRegistry::acquire(file.path());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isOpen());
    // The same path on the same thread returns the same connection.
    EXPECT_EQ(SQLiteDatabaseRegistry::acquire(file.path()), first);

    SQLiteDatabase *other = nullptr;
    bool otherIsOpen = false;
    // Another thread gets its own connection for the same path.
    std::unique_ptr<QThread> thread(QThread::create([&] {
        other = SQLiteDatabaseRegistry::acquire(file.path());
        otherIsOpen = other->isOpen();
    }));
    thread->start();
    ASSERT_TRUE(thread->wait(30000));
    EXPECT_TRUE(otherIsOpen);
    EXPECT_NE(other, first);

    // A path that cannot be opened is kept too, and handed out again.
    const QString badPath = file.dirPath() + QStringLiteral("/missing/db.sqlite");
    // A failed open is kept and returned again.
    SQLiteDatabase *bad = SQLiteDatabaseRegistry::acquire(badPath);
    EXPECT_FALSE(bad->isOpen());
    EXPECT_EQ(SQLiteDatabaseRegistry::acquire(badPath), bad);

    SQLiteDatabaseRegistry::release(badPath);
    SQLiteDatabaseRegistry::release(file.path());
    SQLiteDatabaseRegistry::release(file.path()); // unknown now: nothing happens
    // Once released, the path is forgotten, so acquire opens a new connection.
    SQLiteDatabase *again = SQLiteDatabaseRegistry::acquire(file.path());
    EXPECT_TRUE(again->isOpen());
    SQLiteDatabaseRegistry::release(file.path());
}

} // namespace
