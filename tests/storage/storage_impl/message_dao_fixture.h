/*
 * Sets up a gtest fixture in which the text message and attachment DAOs run against a fresh SQLite
 * file. SetUp opens the connection, switches on foreign keys and creates the referenced tables. It
 * then builds the DAO chain, with each object taking a raw pointer to one built before it.
 * TearDown takes the chain apart before dropping the connection. Referenced rows are added with
 * raw SQL that asserts success, while messages and attachments get field values derived from their
 * ids, so tests can work out the expected values.
 */
#pragma once

// A database with the tables the text message and attachment DAOs refer to
// (USER, ROOM, USER_TO_ROOM_RELATION, created here with the storage's own
// statements), foreign keys on, the statement pool, the id counter and the
// two DAOs; helpers that add users, rooms, memberships and messages.

#include "storage_test_support.h"
#include "storage_exception_check.h"

#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "storage/storage_impl/impl/attachment_dao_impl.h"
#include "storage/storage_impl/impl/dao_impl_needs.h"
#include "storage/storage_impl/impl/entity_id_counter_dao_impl.h"
#include "storage/storage_impl/impl/prepared_statement_pool.h"
#include "storage/storage_impl/impl/text_message_dao_impl.h"
#include "storage/storage_interface/storage_exception.h"

#include <QtCore/QByteArray>

#include <gtest/gtest.h>

#include <memory>

namespace storage_test {

class MessageDaoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_database = std::make_unique<SQLiteDatabase>(m_file.path());
        ASSERT_TRUE(m_database->isOpen());
        // Foreign-key enforcement is a per-connection setting in SQLite, so it must be on before
        // any table or DAO exists for the REFERENCES clauses below to be checked.
        ASSERT_FALSE(m_database->exec("PRAGMA foreign_keys = ON").isError());
        ASSERT_FALSE(
            m_database
                ->exec("CREATE TABLE USER (USER_ID INTEGER PRIMARY KEY, USER_NAME TEXT UNIQUE NOT NULL, "
                       "PASSWORD_HASH TEXT NOT NULL, ACCOUNT_STATUS INTEGER NOT NULL, IS_ADMIN INTEGER NOT NULL, "
                       "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT "
                       "NULL);"
                       "CREATE TABLE ROOM (ROOM_ID INTEGER PRIMARY KEY, ROOM_TYPE INTEGER NOT NULL, ROOM_NAME TEXT, "
                       "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT "
                       "NULL);"
                       "CREATE TABLE USER_TO_ROOM_RELATION (USER_ID INTEGER NOT NULL, ROOM_ID INTEGER NOT NULL, "
                       "PROPERTIES BLOB, PRIMARY KEY (USER_ID, ROOM_ID), FOREIGN KEY (USER_ID) REFERENCES USER "
                       "(USER_ID), FOREIGN KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))")
                .isError());
        // The DAOs are built only once the schema is in place; closeDaos and openDaos can also be
        // paired to rebuild the chain over the same connection and file.
        openDaos();
    }

    void TearDown() override
    {
        // Everything closeDaos releases holds raw pointers into m_database, so it must go before
        // the connection is reset.
        closeDaos();
        m_database.reset();
    }

    void openDaos()
    {
        // The counter, the needs bundle and both DAOs each take raw pointers to objects created on
        // the lines before them, so this order cannot change.
        m_pool = std::make_unique<storage_impl::PreparedStatementPool>(m_database.get());
        m_counter = std::make_unique<storage_impl::EntityIdCounterDaoImpl>(m_pool.get());
        m_needs = std::make_unique<storage_impl::DaoImplNeeds>(m_pool.get(), m_counter.get());
        m_textMessageDao = std::make_unique<storage_impl::TextMessageDaoImpl>(m_needs.get());
        m_attachmentDao = std::make_unique<storage_impl::AttachmentDaoImpl>(m_needs.get());
        m_trace = std::make_unique<SqlTrace>(m_database.get());
    }

    // Commits what is open, as the storage does when it is destroyed.
    void closeDaos()
    {
        // Reverse of openDaos, so no object is destroyed while another still points to it; the
        // pool goes last, and destroying it is what commits.
        m_trace.reset();
        m_attachmentDao.reset();
        m_textMessageDao.reset();
        m_needs.reset();
        m_counter.reset();
        m_pool.reset();
    }

    storage_impl::TransactionAutomator *automator() const { return m_pool->transactionAutomator(); }

    void exec(const QByteArray &sql)
    {
        const SQLiteResultCode code = m_database->exec(sql);
        // An ASSERT in a void helper only returns from the helper, so the calling test keeps
        // running; the failure message carries the SQL and SQLite's text.
        ASSERT_FALSE(code.isError()) << sql.constData() << ": " << code.errorText().toStdString();
    }

    void addUser(qint64 userId)
    {
        // addUser(7) inserts user 7 named 'user7' with an empty hash, status 0, no admin flag, an
        // empty properties blob and times 0; the same id twice fails on the primary key and the
        // unique name.
        exec("INSERT INTO USER VALUES (" + QByteArray::number(userId) + ", 'user" + QByteArray::number(userId)
             + "', '', 0, 0, x'', 0, 0)");
    }
    void addRoom(qint64 roomId)
    {
        exec("INSERT INTO ROOM VALUES (" + QByteArray::number(roomId) + ", 0, 'room', x'', 0, 0)");
    }
    void addMember(qint64 userId, qint64 roomId)
    {
        // With foreign keys on, the user and the room must have been added first, or the assertion
        // fails.
        exec("INSERT INTO USER_TO_ROOM_RELATION VALUES (" + QByteArray::number(userId) + ", "
             + QByteArray::number(roomId) + ", x'')");
    }

    // A regular plain-text message; created and last-modified times default
    // to 1000 * id and 1000 * id + 1.
    static TextMessage message(qint64 id, qint64 userId, qint64 roomId, qint64 parentId = 0,
                               const QString &text = QString(), qint64 createdUtcMillis = -1,
                               qint64 lastModifiedUtcMillis = -1)
    {
        // message(3, 1, 2) gives text "text 3", created 3000 and modified 3001. Only a null
        // QString selects the default text, so an empty literal gives an empty message. Any
        // negative time selects the default, so negative times cannot be set.
        return TextMessage(id, userId, roomId, parentId, TextMessageType::Regular, TextMarkupType::TextPlain,
                           text.isNull() ? QStringLiteral("text %1").arg(id) : text, TextMessageProperties(),
                           createdUtcMillis < 0 ? 1000 * id : createdUtcMillis,
                           lastModifiedUtcMillis < 0 ? 1000 * id + 1 : lastModifiedUtcMillis);
    }

    static Attachment attachment(qint64 id, qint64 textMessageId, qint64 roomId, qint64 lastModifiedUtcMillis = -1)
    {
        // attachment(4, 10, 2) gives name "file4.txt", size 400, 20 bytes each equal to 4,
        // properties built from true (even id), created 8000 and modified 8001 unless a modified
        // time of 0 or more is passed.
        return Attachment(id, textMessageId, roomId, AttachmentState::ReadyForDownloadFromServerToClient,
                          QStringLiteral("file%1.txt").arg(id), 100 * id, QByteArray(20, char(id)),
                          AttachmentProperties(id % 2 == 0), 2000 * id,
                          lastModifiedUtcMillis < 0 ? 2000 * id + 1 : lastModifiedUtcMillis);
    }

    void insert(const TextMessage &textMessage) { m_textMessageDao->insertTextMessage(textMessage); }

    // Column 0 of a one-off query as text; "<none>" without a row.
    QString queryText(const QByteArray &sql)
    {
        // This one-off statement is outside the pool and is finalized before returning, because a
        // statement left open makes closing the connection log "database is locked".
        SQLiteStatement statement = m_database->prepare(sql);
        QString value = QStringLiteral("<none>");
        if (statement.step() == SQLiteStepResult::Row)
            statement.columnText(0, value);
        statement.finalize();
        return value;
    }

    // The statements run since the last clear, transaction control left out.
    QStringList dataStatements() const
    {
        QStringList statements;
        for (const QString &sql : m_trace->statements()) {
            // BEGIN TRANSACTION and COMMIT must match exactly, while SAVEPOINT, RELEASE and
            // ROLLBACK are dropped by prefix, so forms such as "ROLLBACK TO ..." are left out too.
            if (sql != QLatin1String("BEGIN TRANSACTION") && sql != QLatin1String("COMMIT")
                && !sql.startsWith(QLatin1String("SAVEPOINT")) && !sql.startsWith(QLatin1String("RELEASE"))
                && !sql.startsWith(QLatin1String("ROLLBACK")))
                statements.append(sql);
        }
        return statements;
    }
    int begins() const { return m_trace->count(QStringLiteral("BEGIN TRANSACTION")); }

    // Members are destroyed in reverse order, so the temporary file outlives the connection and
    // the DAO chain.
    TempDatabaseFile m_file;
    std::unique_ptr<SQLiteDatabase> m_database;
    std::unique_ptr<storage_impl::PreparedStatementPool> m_pool;
    std::unique_ptr<storage_impl::EntityIdCounterDaoImpl> m_counter;
    std::unique_ptr<storage_impl::DaoImplNeeds> m_needs;
    std::unique_ptr<storage_impl::TextMessageDaoImpl> m_textMessageDao;
    std::unique_ptr<storage_impl::AttachmentDaoImpl> m_attachmentDao;
    std::unique_ptr<SqlTrace> m_trace;
};

// expectStorageException: one helper for the whole test kit.
using ::expectStorageException;

} // namespace storage_test
