/*
 * Opens one SQLite database file and builds the DAOs over it. The constructor checks the path,
 * refuses a 0-byte file, takes the path's connection from the registry, turns foreign keys on, and
 * then creates the prepared statement pool, the id counter, DaoImplNeeds and the DAOs in table
 * dependency order. Any failure after the acquire runs releaseComponents, which the destructor
 * also runs; it nulls each pointer it deletes, so a repeated call does nothing. The savepoint
 * calls forward to the pool's transaction automator, whose signals are relayed as Storage's own.
 */
#include "storage/storage_impl/storage_impl.h"

#include "storage/storage_impl/database_file_permissions.h"
#include "storage/storage_impl/impl/attachment_dao_impl.h"
#include "storage/storage_impl/impl/attachment_download_task_dao_impl.h"
#include "storage/storage_impl/impl/attachment_upload_task_dao_impl.h"
#include "storage/storage_impl/impl/dao_impl_needs.h"
#include "storage/storage_impl/impl/entity_id_counter_dao_impl.h"
#include "storage/storage_impl/impl/local_data_item_dao_impl.h"
#include "storage/storage_impl/impl/prepared_statement_pool.h"
#include "storage/storage_impl/impl/room_dao_impl.h"
#include "storage/storage_impl/impl/server_property_dao_impl.h"
#include "storage/storage_interface/impl/storage_failure.h"
#include "storage/storage_impl/impl/text_message_dao_impl.h"
#include "storage/storage_impl/impl/text_message_window_reader_impl.h"
#include "storage/storage_impl/impl/transaction_automator.h"
#include "storage/storage_impl/impl/user_dao_impl.h"
#include "storage/storage_impl/impl/user_picture_dao_impl.h"
#include "storage/storage_impl/impl/user_session_snapshot_dao_impl.h"
#include "storage/storage_impl/impl/user_to_room_relation_dao_impl.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "storage/storage_impl/sqlite/sqlite_database_registry.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {

// Location text for exceptions thrown by the constructor.
constexpr char whereConstructor[] = "StorageImpl::StorageImpl";

// Deleting null does nothing, so members that were never created are skipped, and the nulling
// makes a second release harmless.
template<typename T>
void deleteAndClear(T *&pointer)
{
    delete pointer;
    pointer = nullptr;
}

} // namespace

StorageImpl::StorageImpl(const QString &databaseFilePathName, QObject *parent)
    : Storage(parent)
{
    if (databaseFilePathName.isEmpty())
        storage_impl::throwStorageException(whereConstructor, QStringLiteral("The databaseFilePathName is empty."));
    // Stored before the acquire, because releaseComponents gives the registry entry back by this
    // path.
    m_databaseFilePathName = databaseFilePathName;

    const QString folder = QFileInfo(databaseFilePathName).absolutePath();
    // QDir::mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(folder))
        storage_impl::throwStorageException(whereConstructor, QStringLiteral("Cannot create folder: ") + folder);

    // SQLite takes an empty file for a new database, but an existing file of
    // 0 bytes is what an interrupted copy or restore leaves: opening it would
    // serve a fresh database in place of the lost one. A new database is made
    // only where no file is.
    const QFileInfo existing(databaseFilePathName);
    // A missing path passes and becomes a new database, a 2048-byte file opens normally, and an
    // existing 0-byte file throws.
    if (existing.exists() && existing.isFile() && existing.size() == 0)
        storage_impl::throwStorageException(
            whereConstructor,
            QStringLiteral("The database file %1 is empty (0 bytes), as an interrupted copy or restore leaves it; it "
                           "is not taken for a new database. Restore the file from a backup, or remove it to start "
                           "with a new database.")
                .arg(QDir::toNativeSeparators(existing.absoluteFilePath())));

    DatabaseFilePermissions::warnIfReadableByOthers(databaseFilePathName);
    // When it cannot be made, SQLite fails to open the path below and says why.
    (void)DatabaseFilePermissions::createOwnerOnlyIfMissing(databaseFilePathName);
    // The registry hands out the connection kept for this path; release() by the same path gives
    // it back.
    m_database = SQLiteDatabaseRegistry::acquire(databaseFilePathName);
    if (!m_database->isOpen()) {
        // The connection layer has logged SQLite's text. A failed connection
        // must not stay registered, or every later attempt on the path would
        // get it back.
        releaseComponents();
        storage_impl::throwStorageException(whereConstructor,
                                            QStringLiteral("Cannot open database: ") + databaseFilePathName);
    }

    // SQLite checks foreign keys only when this is on for the connection; without it, a task for
    // an unknown attachment would be stored.
    const SQLiteResultCode code = m_database->exec(QByteArrayLiteral("PRAGMA foreign_keys = ON"));
    if (code.isError()) {
        releaseComponents();
        storage_impl::logAndThrow(whereConstructor, code.errorText());
    }

    // Whatever a component constructor throws, for example a failed CREATE TABLE, first releases
    // what was built so far and is then rethrown unchanged.
    try {
        createComponents();
    } catch (...) {
        releaseComponents();
        throw;
    }
}

StorageImpl::~StorageImpl()
{
    releaseComponents();
}

void StorageImpl::createComponents()
{
    using namespace storage_impl;
    // The pool comes first: the counter and every DAO prepare their statements through it.
    m_preparedStatementPool = new PreparedStatementPool(m_database);
    // Signal-to-signal connections: the automator's reports reach Storage's listeners unchanged.
    connect(m_preparedStatementPool->transactionAutomator(), &TransactionAutomator::writesLost, this,
            &Storage::writesLost);
    connect(m_preparedStatementPool->transactionAutomator(), &TransactionAutomator::transactionCommitted, this,
            &Storage::transactionCommitted);
    m_entityIdCounterDao = new EntityIdCounterDaoImpl(m_preparedStatementPool);
    // DaoImplNeeds bundles the pool and the counter for the DAO constructors, so both must exist
    // before it.
    m_daoImplNeeds = new DaoImplNeeds(m_preparedStatementPool, m_entityIdCounterDao);
    // Each constructor creates its table before the next one runs: USER and
    // ROOM exist before the tables whose foreign keys point at them.
    m_userDao = new UserDaoImpl(m_daoImplNeeds);
    m_userPictureDao = new UserPictureDaoImpl(m_daoImplNeeds);
    m_roomDao = new RoomDaoImpl(m_daoImplNeeds);
    m_userToRoomRelationDao = new UserToRoomRelationDaoImpl(m_daoImplNeeds);
    m_textMessageDao = new TextMessageDaoImpl(m_daoImplNeeds);
    // The window reader exists only where supported and works on the raw connection handle;
    // otherwise it stays null.
    if (TextMessageWindowReaderImpl::isSupported())
        m_textMessageWindowReader = std::make_shared<TextMessageWindowReaderImpl>(m_database->handle());
    m_attachmentDao = new AttachmentDaoImpl(m_daoImplNeeds);
    // The task tables come after ATTACHMENT, which their foreign keys reference.
    m_attachmentUploadTaskDao = new AttachmentUploadTaskDaoImpl(m_daoImplNeeds);
    m_attachmentDownloadTaskDao = new AttachmentDownloadTaskDaoImpl(m_daoImplNeeds);
    m_localDataItemDao = new LocalDataItemDaoImpl(m_daoImplNeeds);
    m_serverPropertyDao = new ServerPropertyDaoImpl(m_daoImplNeeds);
    m_userSessionSnapshotDao = new UserSessionSnapshotDaoImpl(m_daoImplNeeds);
}

void StorageImpl::releaseComponents()
{
    // Reads on other threads end before anything they use goes.
    if (m_textMessageWindowReader) {
        m_textMessageWindowReader->close();
        m_textMessageWindowReader.reset();
    }
    // The counter and DaoImplNeeds go before the DAOs that still hold m_daoImplNeeds; the DAOs are
    // only deleted after that.
    deleteAndClear(m_entityIdCounterDao);
    deleteAndClear(m_daoImplNeeds);
    deleteAndClear(m_userDao);
    deleteAndClear(m_userPictureDao);
    deleteAndClear(m_roomDao);
    deleteAndClear(m_userToRoomRelationDao);
    deleteAndClear(m_textMessageDao);
    deleteAndClear(m_attachmentDao);
    deleteAndClear(m_attachmentUploadTaskDao);
    deleteAndClear(m_attachmentDownloadTaskDao);
    deleteAndClear(m_localDataItemDao);
    deleteAndClear(m_serverPropertyDao);
    deleteAndClear(m_userSessionSnapshotDao);
    // Commits an open transaction, then finalizes every pooled statement, so
    // the file is closed with everything written and nothing left open.
    deleteAndClear(m_preparedStatementPool);
    // m_database is null until the acquire, so a failure before it releases no registry entry.
    if (m_database != nullptr) {
        SQLiteDatabaseRegistry::release(m_databaseFilePathName);
        m_database = nullptr;
    }
}

// The DAO getters return pointers owned here; they become null after releaseComponents.
UserDao *StorageImpl::userDao()
{
    return m_userDao;
}

UserPictureDao *StorageImpl::userPictureDao()
{
    return m_userPictureDao;
}

RoomDao *StorageImpl::roomDao()
{
    return m_roomDao;
}

UserToRoomRelationDao *StorageImpl::userToRoomRelationDao()
{
    return m_userToRoomRelationDao;
}

TextMessageDao *StorageImpl::textMessageDao()
{
    return m_textMessageDao;
}

AttachmentDao *StorageImpl::attachmentDao()
{
    return m_attachmentDao;
}

AttachmentUploadTaskDao *StorageImpl::attachmentUploadTaskDao()
{
    return m_attachmentUploadTaskDao;
}

AttachmentDownloadTaskDao *StorageImpl::attachmentDownloadTaskDao()
{
    return m_attachmentDownloadTaskDao;
}

LocalDataItemDao *StorageImpl::localDataItemDao()
{
    return m_localDataItemDao;
}

ServerPropertyDao *StorageImpl::serverPropertyDao()
{
    return m_serverPropertyDao;
}

UserSessionSnapshotDao *StorageImpl::userSessionSnapshotDao()
{
    return m_userSessionSnapshotDao;
}

const QString &StorageImpl::databaseFilePathName() const
{
    return m_databaseFilePathName;
}

// Null when the reader is not supported; the shared pointer can outlive release, but the reader is
// closed there.
std::shared_ptr<const TextMessageWindowReader> StorageImpl::textMessageWindowReader() const
{
    return m_textMessageWindowReader;
}

qint64 StorageImpl::setSavepoint()
{
    // The automator may only queue the savepoint until the first write opens a transaction.
    return m_preparedStatementPool->transactionAutomator()->setSavepoint();
}

void StorageImpl::rollbackToSavepoint(qint64 savepointId)
{
    // Counted before: a read running meanwhile may have seen the undone rows.
    if (m_textMessageWindowReader)
        m_textMessageWindowReader->noteUndoneWrites();
    // Can throw StorageException when SQLite refuses the rollback; the automator then rolls back
    // the whole transaction.
    m_preparedStatementPool->transactionAutomator()->rollbackToSavepoint(savepointId);
}

void StorageImpl::releaseSavepoint(qint64 savepointId)
{
    // Can throw StorageException like the rollback, after the whole transaction has been rolled
    // back.
    m_preparedStatementPool->transactionAutomator()->releaseSavepoint(savepointId);
}

bool StorageImpl::hasUncommittedWrites() const
{
    // True from the first write until the queued commit runs; false once the pool is gone.
    return m_preparedStatementPool != nullptr && m_preparedStatementPool->transactionAutomator()->isTransactionOpen();
}
