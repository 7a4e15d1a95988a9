#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

class AttachmentDao;
class AttachmentDownloadTaskDao;
class AttachmentUploadTaskDao;
class LocalDataItemDao;
class RoomDao;
class ServerPropertyDao;
class TextMessageDao;
class TextMessageWindowReader;
class UserDao;
class UserPictureDao;
class UserSessionSnapshotDao;
class UserToRoomRelationDao;

// The server's durable state: one data-access object (DAO) per kind of
// entity, all kept in one SQLite database file. Implemented over SQLite by
// StorageImpl and decorated by the storage cache behind this same interface;
// the engines talk only to this interface.
//
// Every getter is constant-time and returns a DAO that the storage keeps
// owning; callers never delete it and may keep it while the storage lives.
// Every failure of a DAO operation is thrown as StorageException.
//
// Writes are grouped per pass of the event loop: the first write of a pass
// opens a transaction that is committed when the event loop regains control.
// Used only on the thread that created the storage, which must run a Qt
// event loop.
class Storage : public QObject
{
    Q_OBJECT

public:
    explicit Storage(QObject *parent);
    ~Storage() override;

    virtual UserDao *userDao() = 0;
    virtual UserPictureDao *userPictureDao() = 0;
    virtual RoomDao *roomDao() = 0;
    virtual UserToRoomRelationDao *userToRoomRelationDao() = 0;
    virtual TextMessageDao *textMessageDao() = 0;
    virtual AttachmentDao *attachmentDao() = 0;
    virtual AttachmentUploadTaskDao *attachmentUploadTaskDao() = 0;
    virtual AttachmentDownloadTaskDao *attachmentDownloadTaskDao() = 0;
    virtual LocalDataItemDao *localDataItemDao() = 0;
    virtual ServerPropertyDao *serverPropertyDao() = 0;
    virtual UserSessionSnapshotDao *userSessionSnapshotDao() = 0;
    virtual const QString &databaseFilePathName() const = 0;
    // Reads windows of messages on other threads (see the class); null when
    // this storage has no such reader, and its windows are read through
    // textMessageDao() alone. The reader outlives no storage: once the
    // storage goes, its reads fail.
    virtual std::shared_ptr<const TextMessageWindowReader> textMessageWindowReader() const;

    // Savepoints inside the pass's transaction, so that an operation that
    // fails part-way does not commit half of its writes; StorageSavepoint is
    // the scope guard over them.
    //
    // setSavepoint() marks a point and returns its id; without an open
    // transaction it opens none, and the mark is set by the next write (an
    // operation that only reads leaves no transaction behind). rollbackToSavepoint() undoes every write
    // made since the mark, releaseSavepoint() keeps those writes; both remove
    // the mark and every mark set after it. Marks end with the pass's
    // transaction. All three throw StorageException when SQLite refuses; a
    // refused rollback or release rolls back the whole pass (writesLost()).
    // An implementation that mirrors rows in memory drops what a rollback
    // undid.
    virtual qint64 setSavepoint() = 0;
    virtual void rollbackToSavepoint(qint64 savepointId) = 0;
    virtual void releaseSavepoint(qint64 savepointId) = 0;

    // True from the first write of a pass until its transaction is committed
    // (transactionCommitted()) or lost (writesLost()): anything that reports
    // those writes to the outside must wait for one of the two.
    virtual bool hasUncommittedWrites() const = 0;

signals:
    // The pass's transaction was committed: every write reported as done
    // since the previous commit is in the database file.
    void transactionCommitted();

    // Writes that DAO operations had already reported as done were undone in
    // the database (a failed commit, a transaction SQLite rolled back by
    // itself). Whoever mirrors stored rows in memory must drop that memory.
    void writesLost(const QString &reason);
};
