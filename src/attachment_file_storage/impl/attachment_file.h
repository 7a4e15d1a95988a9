#pragma once

#include "client_server_protocol/attachment/append_attachment_chunk_error.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QObject>

class GreenTimer;
class KestroServer;

namespace attachment_file_storage_impl {

// One attachment file kept open between the chunks of an upload or a
// download. Created and owned by AttachmentFilePool; asks to leave the pool
// (deleteFromAttachmentFilePoolRequested) 5000 ms after its last use and
// when an append completes the file.
//
// Main thread only.
class AttachmentFile : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIdleTimeoutMs = 5000;

    AttachmentFile(qint64 attachmentId, KestroServer *server);
    ~AttachmentFile() override;

    qint64 attachmentId() const { return m_attachmentId; }

    // Appends at the end of the file (see AttachmentFileStorage). Opens the
    // file read-write, reopening one that a download opened read-only. The
    // chunk that makes the file fileSize bytes long closes it, moves the
    // attachment to server-side verification, starts the checksum
    // calculation and asks to leave the pool.
    [[nodiscard]] AppendAttachmentChunkError appendChunk(qint64 chunkOffset, const QByteArray &chunkData,
                                                                   qint64 fileSize);
    // Reads up to length bytes at offset; data is written only on success.
    [[nodiscard]] bool readChunk(qint64 offset, int length, QByteArray *data);
    // Closes the file and stops the idle timer (the object is about to go).
    void closeFile();

signals:
    void deleteFromAttachmentFilePoolRequested(attachment_file_storage_impl::AttachmentFile *file);

private:
    void onIdleTimeout();

    qint64 m_attachmentId;
    KestroServer *m_server;
    QFile m_file;
    GreenTimer *m_idleTimer;
};

} // namespace attachment_file_storage_impl
