/*
 * Implements AttachmentFileStorage on the local file system. Each attachment id maps to a path two
 * hash directories below the attachments root, with its thumbnail beside it. Chunked appends and
 * reads go through the AttachmentFilePool, which keeps files open between calls. Whole-file
 * writes, copies and deletions first drop the pool's object for that id, so no open descriptor
 * refers to a file being replaced or removed. Every file written gets kAttachmentFilePermissions.
 */
#include "attachment_file_storage/impl/attachment_file_storage_impl.h"

#include "attachment_file_storage/impl/attachment_file.h"
#include "attachment_file_storage/impl/attachment_file_pool.h"
#include "attachment_file_storage/impl/attachment_file_system.h"
#include "attachment_file_storage/impl/engine_event_handler.h"
#include "kestro_server_core/kestro_server.h"
#include "qtaux/qtaux_core/files/file_util.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>

namespace attachment_file_storage_impl {

namespace {

// Appended to the attachment path, so the thumbnail sits in the same hash directory and the same
// directory removal covers both.
const QLatin1StringView kAttachmentThumbnailSuffix("_thumb.png");

QString attachmentFileStorageDirectoryOf(const QString &filePath)
{
    // The part before the last slash: "/r/ab/cd/x" gives "/r/ab/cd". A path without a slash comes
    // back whole, since QString::left with a negative count returns the entire string.
    return filePath.left(filePath.lastIndexOf(QLatin1Char('/')));
}

} // namespace

AttachmentFileStorageImpl *AttachmentFileStorageImpl::instance(KestroServer *server)
{
    // Only direct children with this object name count, so repeated calls with the same server
    // return the one object created below.
    auto *found = server->findChild<AttachmentFileStorageImpl *>(instanceObjectName(), Qt::FindDirectChildrenOnly);
    if (found) {
        return found;
    }
    auto *storage = new AttachmentFileStorageImpl(server);
    storage->setObjectName(instanceObjectName());
    return storage;
}

const QString &AttachmentFileStorageImpl::instanceObjectName()
{
    // Computed once from the full method name and shared by every call.
    static const QString name = StringUtil::fullClassNameFromFullMethodName(
        QStringLiteral("attachment_file_storage_impl::AttachmentFileStorageImpl::instance"));
    return name;
}

QString AttachmentFileStorageImpl::attachmentFilePath(const QString &rootDir, qint64 attachmentId)
{
    char idBytes[8];
    // Hashing the id's 8 little-endian bytes gives the same path on any host byte order.
    qToLittleEndian<qint64>(attachmentId, idBytes);
    const QString hex = QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(idBytes, sizeof idBytes), QCryptographicHash::Sha1).toHex());
    // The 40 hex digits are split 2/2/36: a digest starting ab12 lands in root/ab/12/ under the
    // remaining 36 digits.
    return rootDir + QLatin1Char('/') + hex.left(2) + QLatin1Char('/') + hex.mid(2, 2) + QLatin1Char('/')
        + hex.mid(4);
}

AttachmentFileStorageImpl::AttachmentFileStorageImpl(KestroServer *server)
    : AttachmentFileStorage(server)
    , m_server(server)
{
    m_filePool = new AttachmentFilePool(server, this);
    m_engineEventHandler = new EngineEventHandler(this, server);
}

AttachmentFileStorageImpl::~AttachmentFileStorageImpl() = default;

QString AttachmentFileStorageImpl::thumbnailFilePath(qint64 attachmentId) const
{
    return attachmentFilePath(attachmentId) + kAttachmentThumbnailSuffix;
}

QString AttachmentFileStorageImpl::attachmentFilePath(qint64 attachmentId) const
{
    return attachmentFilePath(m_server->settings().attachmentsDir(), attachmentId);
}

bool AttachmentFileStorageImpl::deleteAttachmentFile(qint64 attachmentId)
{
    // The pool's object goes first, so its descriptor is closed before the file is unlinked.
    m_filePool->removeAttachmentFile(attachmentId);
    // The thumbnail first, so that the file's removal can take the directories.
    const bool thumbnailRemoved = removeFileAndEmptyDirectories(thumbnailFilePath(attachmentId));
    const bool fileRemoved = removeFileAndEmptyDirectories(attachmentFilePath(attachmentId));
    // Both removals have already run, so a failed thumbnail removal does not keep the attachment
    // file; the result is true only if both succeeded.
    return fileRemoved && thumbnailRemoved;
}

AppendAttachmentChunkError
AttachmentFileStorageImpl::appendAttachmentFileChunk(qint64 attachmentId, qint64 chunkOffset,
                                                     const QByteArray &chunkData, qint64 fileSize)
{
    // Directories are made before the pool opens the file, because opening read-write creates the
    // file but not its parents.
    const QString directory = QFileInfo(attachmentFilePath(attachmentId)).absolutePath();
    if (!ensureDirectoryExists(directory)) {
        return AppendAttachmentChunkError::FileWriteError;
    }
    return m_filePool->attachmentFile(attachmentId)->appendChunk(chunkOffset, chunkData, fileSize);
}

bool AttachmentFileStorageImpl::readAttachmentFileChunk(qint64 attachmentId, qint64 offset, int length,
                                                        QByteArray *data)
{
    // No directory is made here: a missing file fails to open read-only, and the result is false.
    return m_filePool->attachmentFile(attachmentId)->readChunk(offset, length, data);
}

bool AttachmentFileStorageImpl::writeAttachmentFile(qint64 attachmentId, const QByteArray &data)
{
    // QSaveFile swaps in a new file, so a descriptor kept by the pool would still point at the old
    // contents.
    m_filePool->removeAttachmentFile(attachmentId);
    return replaceFile(attachmentFilePath(attachmentId), data);
}

bool AttachmentFileStorageImpl::copyFileToAttachmentFile(qint64 attachmentId, QSharedPointer<QFile> sourceFile)
{
    // A null or empty source is refused.
    if (sourceFile.isNull() || sourceFile->size() <= 0) {
        return false;
    }
    const QString path = attachmentFilePath(attachmentId);
    if (!ensureDirectoryExists(attachmentFileStorageDirectoryOf(path))) {
        return false;
    }
    // Dropped before the copy. QFile::copy refuses an existing destination, so a file already
    // stored under this id makes the copy fail.
    m_filePool->removeAttachmentFile(attachmentId);
    // The copy takes the source's mode; the stored file is the server's alone.
    return sourceFile->copy(path) && QFile::setPermissions(path, kAttachmentFilePermissions);
}

bool AttachmentFileStorageImpl::writeAttachmentThumbnail(qint64 attachmentId, const QByteArray &imageData)
{
    return replaceFile(thumbnailFilePath(attachmentId), imageData);
}

bool AttachmentFileStorageImpl::readAttachmentThumbnail(qint64 attachmentId, QByteArray *imageData)
{
    const QString path = thumbnailFilePath(attachmentId);
    // A missing thumbnail, or a directory at its path, gives false without any read.
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    return FileUtil::readAll(path, imageData);
}

bool AttachmentFileStorageImpl::replaceFile(const QString &path, const QByteArray &data)
{
    if (!ensureDirectoryExists(attachmentFileStorageDirectoryOf(path))) {
        return false;
    }
    // QSaveFile writes to a temporary file and commit renames it over path, so a failure at any
    // step leaves the old file in place and discards the partial one.
    QSaveFile file(path);
    // Set on the new file before it takes the place of the old one.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kAttachmentFilePermissions)
        || file.write(data) != data.size() || !file.commit()) {
        qCritical() << "Cannot write file:" << path;
        return false;
    }
    return true;
}

} // namespace attachment_file_storage_impl
