/*
 * Maps attachment ids to their open AttachmentFile objects, each stamped with a value from a
 * rising counter, so the entry with the smallest stamp is the least recently used. Lookups create
 * and connect missing files, evicting one first when kMaxFiles are open. Removal by id, by
 * eviction or by the file's own request all go through release.
 */
#include "attachment_file_storage/impl/attachment_file_pool.h"

#include "attachment_file_storage/impl/attachment_file.h"

#include <QtCore/QDebug>

namespace attachment_file_storage_impl {

AttachmentFilePool::AttachmentFilePool(KestroServer *server, QObject *parent)
    : QObject(parent)
    , m_server(server)
{
}

AttachmentFilePool::~AttachmentFilePool()
{
    // Deleted at once: the pool itself is going, so no signal can still reach it.
    for (const Entry &entry : std::as_const(m_files)) {
        delete entry.file;
    }
}

AttachmentFile *AttachmentFilePool::attachmentFile(qint64 attachmentId)
{
    const auto it = m_files.find(attachmentId);
    if (it != m_files.end()) {
        // A hit restamps the entry, making it the most recently used.
        it->lastUse = ++m_useCounter;
        return it->file;
    }
    // Evicting before the insert keeps the count at kMaxFiles; the hash is not empty here, so the
    // scan has an oldest entry.
    if (m_files.size() >= kMaxFiles) {
        evictLeastRecentlyUsed();
    }
    auto *file = new AttachmentFile(attachmentId, m_server);
    m_files.insert(attachmentId, Entry{file, ++m_useCounter});
    connect(file, &AttachmentFile::deleteFromAttachmentFilePoolRequested, this,
            &AttachmentFilePool::onDeleteFromAttachmentFilePoolRequested);
    return file;
}

void AttachmentFilePool::removeAttachmentFile(qint64 attachmentId)
{
    const auto it = m_files.find(attachmentId);
    if (it == m_files.end()) {
        return;
    }
    AttachmentFile *file = it->file;
    m_files.erase(it);
    release(file);
}

void AttachmentFilePool::onDeleteFromAttachmentFilePoolRequested(AttachmentFile *file)
{
    // Matched by pointer, because the signal carries the object and not its id.
    m_files.removeIf([file](const QHash<qint64, Entry>::iterator &it) { return it->file == file; });
    release(file);
    qDebug() << "AttachmentFile-s count:" << m_files.size();
}

void AttachmentFilePool::evictLeastRecentlyUsed()
{
    auto oldest = m_files.begin();
    for (auto it = m_files.begin(); it != m_files.end(); ++it) {
        if (it->lastUse < oldest->lastUse) {
            oldest = it;
        }
    }
    AttachmentFile *file = oldest->file;
    m_files.erase(oldest);
    release(file);
}

void AttachmentFilePool::release(AttachmentFile *file)
{
    // The descriptor goes at once; the object after the current call chain.
    file->disconnect();
    file->closeFile();
    file->deleteLater();
}

} // namespace attachment_file_storage_impl
