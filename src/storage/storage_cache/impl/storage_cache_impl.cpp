/*
 * Builds one cache per DAO over the wrapped storage and hands these out as its own DAOs,
 * forwarding the savepoint, window reader, user session snapshot DAO and file path calls. The
 * constructor wires the membership handler and the storage's signals, then loads a saved snapshot;
 * the destructor writes one before the caches and then the storage go. A snapshot carries only the
 * text message cache, framed by a format number and a SHA-1 of its payload. A rollback or lost
 * write clears the caches, since memory may then hold rows the database no longer has.
 */
#include "storage/storage_cache/impl/storage_cache_impl.h"

#include "persistent_data_entities/local_data/local_data_item.h"
#include "persistent_data_entities/local_data/local_data_item_data_type.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "qtaux/qtaux_core/text/string_util.h"
#include "storage/storage_cache/impl/attachment_cache.h"
#include "storage/storage_cache/impl/attachment_download_task_cache.h"
#include "storage/storage_cache/impl/attachment_upload_task_cache.h"
#include "storage/storage_cache/impl/local_data_item_cache.h"
#include "storage/storage_cache/impl/room_cache.h"
#include "storage/storage_cache/impl/server_property_cache.h"
#include "storage/storage_cache/impl/text_message_cache.h"
#include "storage/storage_cache/impl/user_cache.h"
#include "storage/storage_cache/impl/user_picture_cache.h"
#include "storage/storage_cache/impl/user_to_room_relation_cache.h"
#include "storage/storage_interface/storage_exception.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>
#include <QtCore/QStringList>

#include <exception>

namespace storage_cache_impl {

namespace {

// Serves only as a checksum against a damaged snapshot; on load it is compared byte for byte with
// the stored one.
QByteArray sha1(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

} // namespace

StorageCacheImpl::StorageCacheImpl(Storage *storage, QObject *parent)
    : StorageCache(parent)
    , m_storage(storage)
{
    // Ties the storage's life to this object; the destructor still deletes it explicitly, after
    // the caches.
    m_storage->setParent(this);
    m_userCache = std::make_unique<UserCache>(m_storage->userDao());
    m_userPictureCache = std::make_unique<UserPictureCache>(m_storage->userPictureDao());
    m_roomCache = std::make_unique<RoomCache>(m_storage->roomDao());
    m_userToRoomRelationCache = std::make_unique<UserToRoomRelationCache>(m_storage->userToRoomRelationDao());
    // Given this object as its membership reader, the text message cache gets room and member
    // answers from the room and membership caches created just above; the cast picks the
    // RoomMembershipReader base.
    m_textMessageCache = std::make_unique<TextMessageCache>(m_storage->textMessageDao(),
                                                            static_cast<RoomMembershipReader *>(this));
    m_attachmentCache = std::make_unique<AttachmentCache>(m_storage->attachmentDao());
    m_attachmentUploadTaskCache = std::make_unique<AttachmentUploadTaskCache>(m_storage->attachmentUploadTaskDao());
    m_attachmentDownloadTaskCache =
        std::make_unique<AttachmentDownloadTaskCache>(m_storage->attachmentDownloadTaskDao());
    m_localDataItemCache = std::make_unique<LocalDataItemCache>(m_storage->localDataItemDao());
    m_serverPropertyCache = std::make_unique<ServerPropertyCache>(m_storage->serverPropertyDao());

    // The unread summaries are computed over the memberships a user had when
    // loaded; a user who joins or leaves a room gets them computed anew.
    TextMessageCache *textMessageCache = m_textMessageCache.get();
    // The raw pointer outlives the handler: the destructor resets the membership cache, which
    // holds the handler, before the text message cache.
    m_userToRoomRelationCache->setMembershipChangedHandler(
        [textMessageCache](qint64 userId) { textMessageCache->onRoomMembershipChanged(userId); });

    m_writesLostConnection =
        QObject::connect(m_storage, &Storage::writesLost, this, [this](const QString &reason) { onWritesLost(reason); });
    // Re-emits the wrapped storage's transactionCommitted as this object's own, signal to signal.
    m_transactionCommittedConnection =
        QObject::connect(m_storage, &Storage::transactionCommitted, this, &Storage::transactionCommitted);

    // Runs last, once every cache exists, since the snapshot fills the text message cache; a
    // StorageException from its select leaves the constructor.
    loadFromLocalDataItem();
}

StorageCacheImpl::~StorageCacheImpl()
{
    // Saved first, while every cache and the storage still exist; a failure is only logged so that
    // the destructor never throws.
    try {
        saveToLocalDataItem();
    } catch (const StorageException &exception) {
        qCritical() << "Can't save StorageCacheImpl:" << exception.toString();
    } catch (const std::exception &exception) {
        qCritical() << "Can't save StorageCacheImpl:" << exception.what();
    }

    // The wrapped storage may still report lost writes while it commits below;
    // the caches are gone by then, and so is this object for its listeners.
    QObject::disconnect(m_writesLostConnection);
    QObject::disconnect(m_transactionCommittedConnection);
    // The caches go before the storage because each holds a pointer to one of its DAOs.
    m_userCache.reset();
    m_userPictureCache.reset();
    m_roomCache.reset();
    m_userToRoomRelationCache.reset();
    m_textMessageCache.reset();
    m_attachmentCache.reset();
    m_attachmentUploadTaskCache.reset();
    m_attachmentDownloadTaskCache.reset();
    m_localDataItemCache.reset();
    m_serverPropertyCache.reset();
    // Its pending transaction is committed here; with the connections cut above, nothing it emits
    // reaches this object.
    delete m_storage;
}

UserDao *StorageCacheImpl::userDao()
{
    return m_userCache.get();
}

UserPictureDao *StorageCacheImpl::userPictureDao()
{
    return m_userPictureCache.get();
}

RoomDao *StorageCacheImpl::roomDao()
{
    return m_roomCache.get();
}

UserToRoomRelationDao *StorageCacheImpl::userToRoomRelationDao()
{
    return m_userToRoomRelationCache.get();
}

TextMessageDao *StorageCacheImpl::textMessageDao()
{
    return m_textMessageCache.get();
}

AttachmentDao *StorageCacheImpl::attachmentDao()
{
    return m_attachmentCache.get();
}

AttachmentUploadTaskDao *StorageCacheImpl::attachmentUploadTaskDao()
{
    return m_attachmentUploadTaskCache.get();
}

AttachmentDownloadTaskDao *StorageCacheImpl::attachmentDownloadTaskDao()
{
    return m_attachmentDownloadTaskCache.get();
}

LocalDataItemDao *StorageCacheImpl::localDataItemDao()
{
    return m_localDataItemCache.get();
}

ServerPropertyDao *StorageCacheImpl::serverPropertyDao()
{
    return m_serverPropertyCache.get();
}

UserSessionSnapshotDao *StorageCacheImpl::userSessionSnapshotDao()
{
    // No cache stands in front of this DAO.
    return m_storage->userSessionSnapshotDao();
}

const QString &StorageCacheImpl::databaseFilePathName() const
{
    return m_storage->databaseFilePathName();
}

std::shared_ptr<const TextMessageWindowReader> StorageCacheImpl::textMessageWindowReader() const
{
    return m_storage->textMessageWindowReader();
}

qint64 StorageCacheImpl::setSavepoint()
{
    return m_storage->setSavepoint();
}

void StorageCacheImpl::rollbackToSavepoint(qint64 savepointId)
{
    // The caches are cleared whether the rollback succeeds or throws: after a failed rollback it
    // is unknown which writes remain, so memory is dropped before the exception is rethrown.
    try {
        m_storage->rollbackToSavepoint(savepointId);
    } catch (...) {
        clear();
        throw;
    }
    clear();
}

void StorageCacheImpl::releaseSavepoint(qint64 savepointId)
{
    m_storage->releaseSavepoint(savepointId);
}

bool StorageCacheImpl::hasUncommittedWrites() const
{
    return m_storage->hasUncommittedWrites();
}

// Answered through the membership cache rather than the storage, so the text message cache sees
// the same rows as every other caller.
FlatSet<qint64> StorageCacheImpl::memberIdsByRoomId(qint64 roomId)
{
    return m_userToRoomRelationCache->selectUserToRoomRelationsByRoomId(roomId).userIds();
}

FlatSet<qint64> StorageCacheImpl::allRoomIds()
{
    return m_roomCache->selectAllRooms().roomIds();
}

// The room cache, for one, reloads its table on the next operation after this.
void StorageCacheImpl::clear()
{
    m_userCache->clear();
    m_roomCache->clear();
    m_userToRoomRelationCache->clear();
    m_textMessageCache->clear();
    m_attachmentCache->clear();
    m_attachmentUploadTaskCache->clear();
    m_attachmentDownloadTaskCache->clear();
    m_serverPropertyCache->clear();
}

QString StorageCacheImpl::toString() const
{
    const QStringList texts{
        m_userCache->toString(),
        m_userPictureCache->toString(),
        m_roomCache->toString(),
        m_userToRoomRelationCache->toString(),
        m_textMessageCache->toString(),
        m_attachmentCache->toString(),
        m_attachmentUploadTaskCache->toString(),
        m_attachmentDownloadTaskCache->toString(),
        m_localDataItemCache->toString(),
        m_serverPropertyCache->toString(),
    };
    return StringUtil::shortClassNameFromFullMethodName(
               QStringLiteral("storage_cache_impl::StorageCacheImpl::toString"))
           + QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

void StorageCacheImpl::saveToLocalDataItem()
{
    // Older snapshot rows are deleted before the new one is written, so only it remains; a
    // StorageException at any step goes to the caller.
    m_localDataItemCache->deleteLocalDataItemsByDataType(LocalDataItemDataType::StorageCache);
    const QByteArray bytes = toByteArray();
    // Asked after the delete, so the id comes from the rows that are left.
    const qint64 localDataItemId = m_localDataItemCache->nextLocalDataItemId();
    m_localDataItemCache->insertOrReplaceLocalDataItem(
        LocalDataItem(localDataItemId, LocalDataItemDataType::StorageCache, bytes));
}

QByteArray StorageCacheImpl::toByteArray() const
{
    // fromByteArray reads the elements back in this same order, so the append order here is part
    // of the format.
    ArgList args;
    args.appendInt16(SerializationVersion);
    const QByteArray payload = m_textMessageCache->toByteArray();
    args.appendByteArray(payload);
    args.appendByteArray(sha1(payload));
    return args.toByteArray();
}

bool StorageCacheImpl::fromByteArray(const QByteArray &bytes)
{
    // Cleared first, so each false return below leaves empty caches rather than half-loaded ones.
    clear();
    ArgReader reader(bytes);
    const qint16 version = reader.readInt16();
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    // A snapshot of another format is dropped, not converted: a stored 2 against
    // SerializationVersion 1 returns false.
    if (version != SerializationVersion) {
        qCritical() << "Wrong serialization version:" << version << ", " << SerializationVersion << "expected";
        return false;
    }
    const QByteArray payload = reader.readByteArray();
    const QByteArray checksum = reader.readByteArray();
    // One check covers both reads, since bytes that end early leave the reader in error.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    if (sha1(payload) != checksum) {
        qCritical() << "Checksum mismatch";
        return false;
    }
    // The text message cache may have taken part of the payload before failing, hence the second
    // clear.
    if (!m_textMessageCache->fromByteArray(payload)) {
        clear();
        return false;
    }
    return true;
}

void StorageCacheImpl::loadFromLocalDataItem()
{
    // Rows come from the local data item cache, which reads the table directly.
    const LocalDataItemList items =
        m_localDataItemCache->selectLocalDataItemsByDataType(LocalDataItemDataType::StorageCache, -1);
    if (items.isEmpty())
        return;
    // Deleted before it is parsed, so that a snapshot is read at most once.
    try {
        m_localDataItemCache->deleteLocalDataItemsByDataType(LocalDataItemDataType::StorageCache);
    } catch (const StorageException &exception) {
        // A full disk, for one. The snapshot is left unused: its triggers
        // delete it with the next write that succeeds, so it cannot be
        // loaded once it no longer matches the tables.
        qCritical() << "Can't delete the StorageCacheImpl snapshot, starting without it:" << exception.toString();
        return;
    }
    // A failed load only leaves the caches empty, to be filled from the tables on demand.
    if (!fromByteArray(items.last().data()))
        qCritical() << "Can't deserialize StorageCacheImpl, app start may slow down";
}

void StorageCacheImpl::onWritesLost(const QString &reason)
{
    // Cleared before re-emitting, so listeners that read on the signal already get rows from the
    // storage.
    clear();
    emit writesLost(reason);
}

} // namespace storage_cache_impl
