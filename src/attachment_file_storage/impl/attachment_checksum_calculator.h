#pragma once

#include <QtCore/QObject>

class KestroServer;

namespace attachment_file_storage_impl {

// Verifies a completed upload: hashes the stored file (SHA-1) on the
// file-hash thread, reports the hashed bytes to the room's members, then sets
// the attachment to ReadyForDownloadFromServerToClient when the digest equals
// the declared checksum, ChecksumVerificationOnServerSideMismatch when not,
// and ChecksumVerificationOnServerSideFailed when the file cannot be hashed.
//
// Created by the completing chunk; a child of the server's attachment file
// storage, so it goes with the server. Deletes itself once it has set the
// state. Main thread only.
class AttachmentChecksumCalculator : public QObject
{
public:
    AttachmentChecksumCalculator(qint64 attachmentId, KestroServer *server);

    void start();

    void onFileHashCalculatorProgress(qint64 bytesProcessed, qint64 bytesTotal);
    void onFileHashCalculatorFinished();

private:
    qint64 m_attachmentId;
    KestroServer *m_server;
};

} // namespace attachment_file_storage_impl
