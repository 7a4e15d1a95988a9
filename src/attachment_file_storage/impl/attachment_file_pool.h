#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>

class KestroServer;

namespace attachment_file_storage_impl {

class AttachmentFile;

// The open attachment files, by attachment id. Holds at most kMaxFiles: a new
// file beyond that closes the least recently used one first, so that many
// ids cannot use up the process's file descriptors. Owns its file objects.
//
// Main thread only.
class AttachmentFilePool : public QObject
{
public:
    static constexpr int kMaxFiles = 256;

    AttachmentFilePool(KestroServer *server, QObject *parent);
    ~AttachmentFilePool() override;

    // The id's file object, created when there is none; never null.
    AttachmentFile *attachmentFile(qint64 attachmentId);
    // Closes and drops the id's file object, if any (before its file is
    // removed or replaced).
    void removeAttachmentFile(qint64 attachmentId);
    int count() const { return m_files.size(); }
    bool contains(qint64 attachmentId) const { return m_files.contains(attachmentId); }

    void onDeleteFromAttachmentFilePoolRequested(AttachmentFile *file);

private:
    struct Entry
    {
        AttachmentFile *file = nullptr;
        quint64 lastUse = 0;
    };

    void evictLeastRecentlyUsed();
    static void release(AttachmentFile *file);

    KestroServer *m_server;
    QHash<qint64, Entry> m_files;
    quint64 m_useCounter = 0;
};

} // namespace attachment_file_storage_impl
