#pragma once

// A storage's worth of SQLite DAOs over a temporary database file, built the
// way the storage builds them (connection with foreign keys on, statement
// pool, id counter, the DAOs in table order), plus raw access to the file for
// checking what the DAOs stored.

#include "../storage_test_support.h"

#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/user/user.h"

#include "storage/storage_impl/impl/attachment_download_task_dao_impl.h"
#include "storage/storage_impl/impl/attachment_upload_task_dao_impl.h"
#include "storage/storage_impl/impl/dao_impl_needs.h"
#include "storage/storage_impl/impl/entity_id_counter_dao_impl.h"
#include "storage/storage_impl/impl/local_data_item_dao_impl.h"
#include "storage/storage_impl/impl/prepared_statement_pool.h"
#include "storage/storage_impl/impl/room_dao_impl.h"
#include "storage/storage_impl/impl/server_property_dao_impl.h"
#include "storage/storage_impl/impl/transaction_automator.h"
#include "storage/storage_impl/impl/user_dao_impl.h"
#include "storage/storage_impl/impl/user_picture_dao_impl.h"
#include "storage/storage_impl/impl/user_session_snapshot_dao_impl.h"
#include "storage/storage_impl/impl/user_to_room_relation_dao_impl.h"
#include "storage/storage_impl/sqlite/sqlite_row_reader.h"
#include "storage/storage_interface/storage_exception.h"

#include <gtest/gtest.h>

#include <memory>

namespace dao_test {

using storage_test::TempDatabaseFile;

// The text SQLite keeps in sqlite_schema for a statement that was run with
// "IF NOT EXISTS": the same text without that clause.
inline QString storedSchemaText(QString createStatement)
{
    return createStatement.replace(QStringLiteral(" IF NOT EXISTS"), QString());
}

class DaoTest : public testing::Test
{
protected:
    void SetUp() override { openStorage(); }
    void TearDown() override { closeStorage(); }

    // Builds the connection and every DAO; the tables are created on a new file.
    void openStorage()
    {
        m_database = std::make_unique<SQLiteDatabase>(m_file.path());
        ASSERT_TRUE(m_database->isOpen());
        ASSERT_FALSE(m_database->exec("PRAGMA foreign_keys = ON").isError());
        // Durability is not under test; syncing every table creation to disk
        // only makes each test slow on a busy machine.
        ASSERT_FALSE(m_database->exec("PRAGMA synchronous = OFF").isError());
        m_trace = std::make_unique<storage_test::SqlTrace>(m_database.get());
        m_pool = std::make_unique<storage_impl::PreparedStatementPool>(m_database.get());
        m_counter = std::make_unique<storage_impl::EntityIdCounterDaoImpl>(m_pool.get());
        m_needs = std::make_unique<storage_impl::DaoImplNeeds>(m_pool.get(), m_counter.get());
        m_userDao = std::make_unique<storage_impl::UserDaoImpl>(m_needs.get());
        m_userPictureDao = std::make_unique<storage_impl::UserPictureDaoImpl>(m_needs.get());
        m_roomDao = std::make_unique<storage_impl::RoomDaoImpl>(m_needs.get());
        m_relationDao = std::make_unique<storage_impl::UserToRoomRelationDaoImpl>(m_needs.get());
        // Stand-ins for the message and attachment tables, which have DAOs of
        // their own: just the keys the other tables refer to.
        ASSERT_FALSE(m_database
                         ->exec("CREATE TABLE IF NOT EXISTS TEXT_MESSAGE (TEXT_MESSAGE_ID INTEGER PRIMARY KEY);"
                                "CREATE TABLE IF NOT EXISTS ATTACHMENT (ATTACHMENT_ID INTEGER PRIMARY KEY)")
                         .isError());
        m_uploadTaskDao = std::make_unique<storage_impl::AttachmentUploadTaskDaoImpl>(m_needs.get());
        m_downloadTaskDao = std::make_unique<storage_impl::AttachmentDownloadTaskDaoImpl>(m_needs.get());
        m_localDataItemDao = std::make_unique<storage_impl::LocalDataItemDaoImpl>(m_needs.get());
        m_serverPropertyDao = std::make_unique<storage_impl::ServerPropertyDaoImpl>(m_needs.get());
        m_userSessionSnapshotDao = std::make_unique<storage_impl::UserSessionSnapshotDaoImpl>(m_needs.get());
    }

    // Commits what is pending and closes the file.
    void closeStorage()
    {
        m_userSessionSnapshotDao.reset();
        m_serverPropertyDao.reset();
        m_localDataItemDao.reset();
        m_downloadTaskDao.reset();
        m_uploadTaskDao.reset();
        m_relationDao.reset();
        m_roomDao.reset();
        m_userPictureDao.reset();
        m_userDao.reset();
        m_needs.reset();
        m_counter.reset();
        m_pool.reset();
        m_trace.reset();
        m_database.reset();
    }

    storage_impl::TransactionAutomator *automator() const { return m_pool->transactionAutomator(); }

    // Lets the event loop commit the pass's writes.
    void commit() { ASSERT_TRUE(storage_test::finishPass(automator())); }

    // Runs SQL on the DAOs' connection, inside the pass's transaction if one
    // is open; for rows the DAOs would never write.
    void rawExec(const QByteArray &sql) { ASSERT_FALSE(m_database->exec(sql).isError()) << sql.constData(); }

    // Column 0 of the first row, -1 when there is none.
    qint64 queryInt(const QByteArray &sql) { return storage_test::queryInt(m_database.get(), sql); }

    // Column 0 of every row, as text.
    QStringList queryTexts(const QByteArray &sql)
    {
        SQLiteStatement statement = m_database->prepare(sql);
        QStringList texts;
        while (statement.step() == SQLiteStepResult::Row) {
            QString text;
            statement.columnText(0, text);
            texts.append(text);
        }
        EXPECT_FALSE(statement.code().isError()) << sql.constData();
        statement.finalize();
        return texts;
    }

    // The stored CREATE text of a table, index or trigger; empty when absent.
    QString schemaText(const QString &name)
    {
        const QStringList texts =
            queryTexts("SELECT sql FROM sqlite_schema WHERE name = '" + name.toUtf8() + "'");
        return texts.isEmpty() ? QString() : texts.first();
    }

    // SQLite's type name of column 0 of the first row ("blob", "text", "null", ...).
    QString queryTypeOf(const QByteArray &columnAndRest)
    {
        const QStringList texts = queryTexts("SELECT typeof(" + columnAndRest);
        return texts.isEmpty() ? QStringLiteral("no row") : texts.first();
    }

    // Parent rows for the tables with foreign keys, written through the DAOs.
    void addUser(qint64 userId, bool isAdmin = false)
    {
        m_userDao->insertOrReplaceUser(User(userId, QStringLiteral("user%1").arg(userId), QStringLiteral("hash"),
                                            UserStatus::Active, isAdmin, UserProperties(), 1000, 2000));
    }
    void addRoom(qint64 roomId)
    {
        m_roomDao->insertOrReplaceRoom(
            Room(roomId, RoomType::Public, QStringLiteral("room%1").arg(roomId), RoomProperties(), 1000, 2000));
    }
    void addAttachment(qint64 attachmentId)
    {
        rawExec("INSERT INTO ATTACHMENT VALUES (" + QByteArray::number(attachmentId) + ")");
    }

    TempDatabaseFile m_file;
    std::unique_ptr<SQLiteDatabase> m_database;
    // Every statement the connection has run since it was opened.
    std::unique_ptr<storage_test::SqlTrace> m_trace;
    std::unique_ptr<storage_impl::PreparedStatementPool> m_pool;
    std::unique_ptr<storage_impl::EntityIdCounterDaoImpl> m_counter;
    std::unique_ptr<storage_impl::DaoImplNeeds> m_needs;
    std::unique_ptr<storage_impl::UserDaoImpl> m_userDao;
    std::unique_ptr<storage_impl::UserPictureDaoImpl> m_userPictureDao;
    std::unique_ptr<storage_impl::RoomDaoImpl> m_roomDao;
    std::unique_ptr<storage_impl::UserToRoomRelationDaoImpl> m_relationDao;
    std::unique_ptr<storage_impl::AttachmentUploadTaskDaoImpl> m_uploadTaskDao;
    std::unique_ptr<storage_impl::AttachmentDownloadTaskDaoImpl> m_downloadTaskDao;
    std::unique_ptr<storage_impl::LocalDataItemDaoImpl> m_localDataItemDao;
    std::unique_ptr<storage_impl::ServerPropertyDaoImpl> m_serverPropertyDao;
    std::unique_ptr<storage_impl::UserSessionSnapshotDaoImpl> m_userSessionSnapshotDao;
};

} // namespace dao_test
