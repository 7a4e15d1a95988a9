/*
 * Keeps one attachment file open across the chunks of an upload or a download. appendChunk writes
 * strictly at the current end of the file, readChunk reads within it, and both restart a
 * single-shot idle timer. When that timer fires, or when an append makes the file exactly fileSize
 * bytes long, the object emits deleteFromAttachmentFilePoolRequested and the pool releases it
 * through closeFile.
 */
#include "attachment_file_storage/impl/attachment_file.h"

#include "attachment_file_storage/impl/attachment_checksum_calculator.h"
#include "attachment_file_storage/impl/attachment_file_storage_impl.h"
#include "attachment_file_storage/impl/attachment_file_system.h"
#include "attachment_file_storage/impl/attachment_upload_progress_event_sender.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/attachment/attachment_state.h"
#include "qtaux/qtaux_core/timers/green_timer.h"

namespace attachment_file_storage_impl {



AttachmentFile::AttachmentFile(qint64 attachmentId, KestroServer *server)
    : m_attachmentId(attachmentId)
    , m_server(server)
    , m_file(AttachmentFileStorageImpl::attachmentFilePath(server->settings().attachmentsDir(), attachmentId))
    , m_idleTimer(new GreenTimer(this))
{
    m_idleTimer->setSingleShot(true);
    m_idleTimer->setInterval(kIdleTimeoutMs);
    connect(m_idleTimer, &GreenTimer::timeout, this, &AttachmentFile::onIdleTimeout);
    // Started here as well, so an object that is never used still asks to leave after
    // kIdleTimeoutMs.
    m_idleTimer->start();
}

AttachmentFile::~AttachmentFile() = default;

AppendAttachmentChunkError AttachmentFile::appendChunk(qint64 chunkOffset, const QByteArray &chunkData,
                                                       qint64 fileSize)
{
    // Every use pushes the idle deadline kIdleTimeoutMs further out.
    m_idleTimer->start();
    if (m_file.isOpen() && !m_file.isWritable()) {
        // Opened by a download: an upload needs it writable.
        m_file.close();
    }
    if (!m_file.isOpen() && !m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered, kAttachmentFilePermissions)) {
        return AppendAttachmentChunkError::FileWriteError;
    }
    const qint64 currentSize = m_file.size();
    // Appends only: with 1000 bytes stored, a chunk at offset 1000 is taken and one at 500 gets
    // WrongChunkOffsetError, and the stored size tells the client where to resume.
    if (chunkOffset != currentSize) {
        return AppendAttachmentChunkError::WrongChunkOffsetError;
    }
    // For example, 1000 stored bytes plus a 600-byte chunk exceed a declared fileSize of 1500, so
    // nothing is written.
    if (fileSize < currentSize + chunkData.size()) {
        return AppendAttachmentChunkError::ChunkDataTooLongError;
    }
    if (!m_file.seek(chunkOffset) || m_file.pos() != chunkOffset) {
        return AppendAttachmentChunkError::FileWriteError;
    }
    if (m_file.write(chunkData) != chunkData.size() || !m_file.flush()) {
        // Cut a partly written chunk off again, so the stored size is where
        // the client resumes.
        m_file.resize(chunkOffset);
        return AppendAttachmentChunkError::FileWriteError;
    }
    const qint64 newSize = m_file.size();
    AttachmentUploadProgressEventSender::instance(m_server)->onAttachmentChunkAppended(m_attachmentId, newSize);
    // Closed before the hash starts reading the file; the pool request comes last because it ends
    // this object's use.
    if (newSize == fileSize) {
        m_file.close();
        m_server->engine()->attachmentEngine()->setAttachmentState(
            m_attachmentId, AttachmentState::ChecksumVerificationOnServerSideInProgress);
        (new AttachmentChecksumCalculator(m_attachmentId, m_server))->start();
        emit deleteFromAttachmentFilePoolRequested(this);
    }
    return AppendAttachmentChunkError::Ok;
}

bool AttachmentFile::readChunk(qint64 offset, int length, QByteArray *data)
{
    m_idleTimer->start();
    if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly)) {
        return false;
    }
    if (offset < 0 || !m_file.seek(offset) || m_file.pos() != offset) {
        return false;
    }
    // Never more than the file holds, whatever length was asked for.
    const qint64 available = qMax<qint64>(0, m_file.size() - offset);
    // For example, with size 100, offset 80 and length 50 it reads 20 bytes; a negative length or
    // an offset at the end reads nothing and still returns true.
    const qint64 toRead = qBound<qint64>(0, qint64(length), available);
    QByteArray bytes(toRead, Qt::Uninitialized);
    const qint64 read = toRead > 0 ? m_file.read(bytes.data(), toRead) : 0;
    if (read < 0) {
        return false;
    }
    // read may return fewer bytes than were asked for.
    bytes.truncate(read);
    *data = bytes;
    return true;
}

void AttachmentFile::closeFile()
{
    m_idleTimer->stop();
    m_file.close();
}

void AttachmentFile::onIdleTimeout()
{
    emit deleteFromAttachmentFilePoolRequested(this);
}

} // namespace attachment_file_storage_impl
