/*
 * Drives server-side checksum verification of one uploaded attachment. start() hashes the stored
 * file with SHA-1 through a FileHashCalculator it owns, and each progress report is forwarded to
 * the connections of the attachment's room. The finished report compares the digest with the
 * attachment's declared checksum and stores the resulting state. Both handlers look the attachment
 * up again on every call, give up with a log line when it is gone, and turn a StorageException
 * into a log line instead of letting it escape. start() is called once after construction, and the
 * object removes itself when the hash finishes.
 */
#include "attachment_file_storage/impl/attachment_checksum_calculator.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "client_server_protocol/attachment/attachment_upload_progress_event.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/tcp_connection_finder.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_state.h"
#include "qtaux/qtaux_core/file_hash_calculator/file_hash_calculator.h"
#include "storage/storage_interface/storage_exception.h"
#include "tcp_connection/tcp_connection_list.h"

#include <QtCore/QDebug>

namespace attachment_file_storage_impl {

// Parented to the attachment file storage, so a calculation that is still running is destroyed
// together with it.
AttachmentChecksumCalculator::AttachmentChecksumCalculator(qint64 attachmentId, KestroServer *server)
    : QObject(AttachmentFileStorage::instance(server))
    , m_attachmentId(attachmentId)
    , m_server(server)
{
}

void AttachmentChecksumCalculator::start()
{
    const QString path = AttachmentFileStorage::instance(m_server)->attachmentFilePath(m_attachmentId);
    // A child of this object, so the hasher goes when this object deletes itself.
    auto *calculator = new FileHashCalculator(QCryptographicHash::Sha1, path, 0, -1, this);
    connect(calculator, &FileHashCalculator::progress, this,
            &AttachmentChecksumCalculator::onFileHashCalculatorProgress);
    connect(calculator, &FileHashCalculator::finished, this,
            &AttachmentChecksumCalculator::onFileHashCalculatorFinished);
    calculator->start();
}

void AttachmentChecksumCalculator::onFileHashCalculatorProgress(qint64 bytesProcessed, qint64 bytesTotal)
{
    Q_UNUSED(bytesTotal);
    try {
        // Looked up on every report, because the attachment may have been deleted while the hash
        // runs.
        const Attachment attachment =
            m_server->engine()->attachmentEngine()->findAttachmentByAttachmentId(m_attachmentId);
        if (attachment.isNull()) {
            qCritical() << "Attachment not found by attachmentId=" << m_attachmentId;
            return;
        }
        TcpConnectionFinder(m_server)
            .tcpConnectionsByRoomId(attachment.roomId())
            .sendToAll(client_server_protocol::AttachmentUploadProgressEvent(m_attachmentId, bytesProcessed));
    } catch (const StorageException &exception) {
        // A storage failure while looking up or sending costs only this one progress report;
        // hashing carries on.
        qCritical().noquote() << exception.toString();
    }
}

void AttachmentChecksumCalculator::onFileHashCalculatorFinished()
{
    // Whatever happens below, this run is over.
    deleteLater();
    // The deleteLater above takes effect only after this handler returns, so m_server and
    // m_attachmentId stay usable on every path, early returns included.
    auto *calculator = qobject_cast<FileHashCalculator *>(sender());
    if (!calculator) {
        qCritical() << "FileHashCalculator expected";
        return;
    }
    try {
        AttachmentEngine *attachments = m_server->engine()->attachmentEngine();
        // Looked up again here because the attachment may have gone while the file was being
        // hashed; its declared checksum is needed below.
        const Attachment attachment = attachments->findAttachmentByAttachmentId(m_attachmentId);
        if (attachment.isNull()) {
            qCritical() << "Attachment not found by attachmentId=" << m_attachmentId;
            return;
        }
        if (calculator->error() != FileHashCalculatorError::NoError) {
            // A file that cannot be hashed will not become readable by
            // waiting: the attachment leaves verification as failed.
            qCritical().noquote() << calculator->error().name();
            m_server->engine()->runOperation([&] {
                attachments->setAttachmentState(m_attachmentId,
                                                AttachmentState::ChecksumVerificationOnServerSideFailed);
            });
            return;
        }
        // A digest equal to fileChecksum gives ReadyForDownloadFromServerToClient; any other
        // digest gives the mismatch state, which is also logged with the file's name and stored
        // path.
        const bool matches = calculator->result() == attachment.fileChecksum();
        const AttachmentState newState = matches ? AttachmentState::ReadyForDownloadFromServerToClient
                                                 : AttachmentState::ChecksumVerificationOnServerSideMismatch;
        m_server->engine()->runOperation([&] { attachments->setAttachmentState(m_attachmentId, newState); });
        if (!matches) {
            qCritical() << newState.name() << ":" << attachment.fileName() << ":"
                        << AttachmentFileStorage::instance(m_server)->attachmentFilePath(m_attachmentId);
        }
    } catch (const StorageException &exception) {
        qCritical().noquote() << exception.toString();
    }
}

} // namespace attachment_file_storage_impl
