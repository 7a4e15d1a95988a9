#pragma once

#include "storage/storage_cache/impl/room_membership_reader.h"
#include "storage/storage_cache/storage_cache.h"

#include <QtCore/QByteArray>
#include <QtCore/QMetaObject>
#include <QtCore/QString>

#include <memory>

namespace storage_cache_impl {

class AttachmentCache;
class AttachmentDownloadTaskCache;
class AttachmentUploadTaskCache;
class LocalDataItemCache;
class RoomCache;
class ServerPropertyCache;
class TextMessageCache;
class UserCache;
class UserPictureCache;
class UserToRoomRelationCache;

// The storage cache: one cache per DAO of the wrapped storage (the user
// session snapshot DAO is forwarded), created once and kept for its life.
//
// Snapshot: an ArgList of three elements — Int16 format version 1, ByteArray
// payload (TextMessageCache::toByteArray), ByteArray SHA-1 of the payload —
// stored as the data of a LOCAL_DATA_ITEM row of type StorageCache. The
// constructor reads the row with the highest id, deletes every such row
// (which also drops the triggers that guard it) and loads it; a snapshot that
// cannot be used is logged and the caches start empty. A snapshot that cannot
// be deleted (a full disk) is logged and left unused, the caches starting
// empty: the first write that succeeds drops it through its triggers. The
// destructor writes a new one.
//
// Memory follows the writes made through the caches. When the wrapped storage
// undoes writes behind them (a rollback to a savepoint, a lost transaction
// reported by Storage::writesLost), every cache is cleared, and writesLost is
// passed on to the cache's own listeners.
//
// It is also the text message cache's membership reader, answering from the
// room and membership caches.
//
// Main thread only.
class StorageCacheImpl : public StorageCache, public RoomMembershipReader
{
public:
    static constexpr qint16 SerializationVersion = 1;

    // storage: the storage to wrap; it becomes a child of this object and is
    // deleted by the destructor. Throws StorageException when the snapshot
    // cannot be read.
    StorageCacheImpl(Storage *storage, QObject *parent);
    // Saves the snapshot, deletes the caches and then the wrapped storage,
    // which commits the pending transaction. Never throws: a failure to save
    // is logged at critical level and the destruction goes on.
    ~StorageCacheImpl() override;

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
    // The wrapped storage's: windows are read past the caches.
    std::shared_ptr<const TextMessageWindowReader> textMessageWindowReader() const override;
    // The wrapped storage's DAO, asked anew on each call.
    UserSessionSnapshotDao *userSessionSnapshotDao() override;
    const QString &databaseFilePathName() const override;

    qint64 setSavepoint() override;
    // Also clears every cache: memory may hold what the rollback undid.
    void rollbackToSavepoint(qint64 savepointId) override;
    void releaseSavepoint(qint64 savepointId) override;
    // The wrapped storage's answer; its transactionCommitted is passed on.
    bool hasUncommittedWrites() const override;

    void clear() override;
    QString toString() const override;
    void saveToLocalDataItem() override;

    // The snapshot bytes of the current content.
    QByteArray toByteArray() const;
    // Clears the caches and loads the snapshot bytes; false (with the reason
    // logged at critical level and the caches cleared) when they cannot be used.
    [[nodiscard]] bool fromByteArray(const QByteArray &bytes);

    Storage *innerStorage() const { return m_storage; }

    FlatSet<qint64> memberIdsByRoomId(qint64 roomId) override;
    FlatSet<qint64> allRoomIds() override;

private:
    void loadFromLocalDataItem();
    void onWritesLost(const QString &reason);

    Storage *m_storage;
    std::unique_ptr<UserCache> m_userCache;
    std::unique_ptr<UserPictureCache> m_userPictureCache;
    std::unique_ptr<RoomCache> m_roomCache;
    std::unique_ptr<UserToRoomRelationCache> m_userToRoomRelationCache;
    std::unique_ptr<TextMessageCache> m_textMessageCache;
    std::unique_ptr<AttachmentCache> m_attachmentCache;
    std::unique_ptr<AttachmentUploadTaskCache> m_attachmentUploadTaskCache;
    std::unique_ptr<AttachmentDownloadTaskCache> m_attachmentDownloadTaskCache;
    std::unique_ptr<LocalDataItemCache> m_localDataItemCache;
    std::unique_ptr<ServerPropertyCache> m_serverPropertyCache;
    QMetaObject::Connection m_writesLostConnection;
    QMetaObject::Connection m_transactionCommittedConnection;
};

} // namespace storage_cache_impl
