#pragma once

#include "storage/storage_interface/storage.h"

#include <QtCore/QString>

#include <memory>

class SQLiteDatabase;

namespace storage_impl {
class AttachmentDaoImpl;
class AttachmentDownloadTaskDaoImpl;
class AttachmentUploadTaskDaoImpl;
class DaoImplNeeds;
class EntityIdCounterDaoImpl;
class LocalDataItemDaoImpl;
class PreparedStatementPool;
class RoomDaoImpl;
class ServerPropertyDaoImpl;
class TextMessageDaoImpl;
class TextMessageWindowReaderImpl;
class UserDaoImpl;
class UserPictureDaoImpl;
class UserSessionSnapshotDaoImpl;
class UserToRoomRelationDaoImpl;
} // namespace storage_impl

// The storage over one SQLite database file: opens or creates the file with
// foreign keys enforced and builds the statement pool, the id counter and the
// eleven DAOs, each of which creates its table (and indexes) when missing.
// Journal, synchronous and page settings are SQLite's defaults.
//
// The connection comes from the calling thread's connection registry: create
// and destroy the storage on one thread, which must run a Qt event loop (the
// pass's transaction is committed from it). The server creates exactly one.
class StorageImpl : public Storage
{
    Q_OBJECT

public:
    // Creates the file's folder (with its missing parents) and the file when
    // missing; an existing file of 0 bytes is refused before anything is
    // opened or written. Throws StorageException ("StorageImpl::StorageImpl:
    // <line>") with "The databaseFilePathName is empty.", "Cannot create
    // folder: " + folder, "The database file <path> is empty (0 bytes), ...",
    // "Cannot open database: " + path or SQLite's text of a failed
    // "PRAGMA foreign_keys = ON", or the exception of the component that
    // failed; whatever was built is released again, the connection included.
    StorageImpl(const QString &databaseFilePathName, QObject *parent);
    // Commits an open transaction, finalizes every statement and closes the
    // file.
    ~StorageImpl() override;

    UserDao *userDao() override;
    UserPictureDao *userPictureDao() override;
    RoomDao *roomDao() override;
    UserToRoomRelationDao *userToRoomRelationDao() override;
    TextMessageDao *textMessageDao() override;
    AttachmentDao *attachmentDao() override;
    AttachmentUploadTaskDao *attachmentUploadTaskDao() override;
    AttachmentDownloadTaskDao *attachmentDownloadTaskDao() override;
    LocalDataItemDao *localDataItemDao() override;
    ServerPropertyDao *serverPropertyDao() override;
    UserSessionSnapshotDao *userSessionSnapshotDao() override;
    const QString &databaseFilePathName() const override;
    std::shared_ptr<const TextMessageWindowReader> textMessageWindowReader() const override;

    qint64 setSavepoint() override;
    void rollbackToSavepoint(qint64 savepointId) override;
    void releaseSavepoint(qint64 savepointId) override;
    bool hasUncommittedWrites() const override;

private:
    void createComponents();
    // Deletes the components in the order the destructor gives and releases
    // the connection; safe on a partly built storage.
    void releaseComponents();

    QString m_databaseFilePathName;
    SQLiteDatabase *m_database = nullptr; // owned by the thread's registry
    storage_impl::PreparedStatementPool *m_preparedStatementPool = nullptr;
    storage_impl::EntityIdCounterDaoImpl *m_entityIdCounterDao = nullptr;
    storage_impl::DaoImplNeeds *m_daoImplNeeds = nullptr;
    storage_impl::UserDaoImpl *m_userDao = nullptr;
    storage_impl::UserPictureDaoImpl *m_userPictureDao = nullptr;
    storage_impl::RoomDaoImpl *m_roomDao = nullptr;
    storage_impl::UserToRoomRelationDaoImpl *m_userToRoomRelationDao = nullptr;
    storage_impl::TextMessageDaoImpl *m_textMessageDao = nullptr;
    storage_impl::AttachmentDaoImpl *m_attachmentDao = nullptr;
    storage_impl::AttachmentUploadTaskDaoImpl *m_attachmentUploadTaskDao = nullptr;
    storage_impl::AttachmentDownloadTaskDaoImpl *m_attachmentDownloadTaskDao = nullptr;
    storage_impl::LocalDataItemDaoImpl *m_localDataItemDao = nullptr;
    storage_impl::ServerPropertyDaoImpl *m_serverPropertyDao = nullptr;
    storage_impl::UserSessionSnapshotDaoImpl *m_userSessionSnapshotDao = nullptr;
    // Shared with the readers on other threads; closed before the connection.
    std::shared_ptr<storage_impl::TextMessageWindowReaderImpl> m_textMessageWindowReader;
};
