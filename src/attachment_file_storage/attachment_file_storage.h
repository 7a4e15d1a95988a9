#pragma once

#include "client_server_protocol/attachment/append_attachment_chunk_error.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

class KestroServer;
class QFile;

// The attachment files on disk: one file per attachment, plus an optional
// thumbnail beside it, under the server's attachments directory. A path is
// made from the attachment id alone (never from a name a client sent):
//
//     <root>/<h[0..2)>/<h[2..4)>/<h[4..40)>          the file
//     <root>/<h[0..2)>/<h[2..4)>/<h[4..40)>_thumb.png the thumbnail
//
// where h is the lower-case hexadecimal SHA-1 of the id as 8 little-endian
// bytes. Other programs and later versions rely on this layout.
//
// An upload arrives as chunks appended at the end of the file; the chunk that
// makes the file as long as declared completes it and starts the server's
// checksum verification. The records (name, size, state) belong to the
// engine; the storage changes only the state, when an upload completes.
//
// One instance per server, a direct child of the server object (instance()).
// Main thread only.
class AttachmentFileStorage : public QObject
{
    Q_OBJECT

public:
    // The server's storage, created on first use; never null.
    static AttachmentFileStorage *instance(KestroServer *server);

    ~AttachmentFileStorage() override;

    virtual QString attachmentFilePath(qint64 attachmentId) const = 0;
    // Removes the file, its thumbnail and the hash directories they leave
    // empty. True when nothing is left at either path.
    [[nodiscard]] virtual bool deleteAttachmentFile(qint64 attachmentId) = 0;
    // Appends one chunk of an upload; fileSize is the declared size. Ok,
    // WrongChunkOffsetError (the chunk does not start at the end of the
    // file), ChunkDataTooLongError (it would carry the file past fileSize) or
    // FileWriteError. A refused or failed chunk leaves the file as it was.
    [[nodiscard]] virtual AppendAttachmentChunkError
    appendAttachmentFileChunk(qint64 attachmentId, qint64 chunkOffset, const QByteArray &chunkData,
                              qint64 fileSize) = 0;
    // Reads up to length bytes at offset into data (written only on success).
    // A read at or past the end succeeds with fewer bytes, or none.
    [[nodiscard]] virtual bool readAttachmentFileChunk(
        qint64 attachmentId, qint64 offset, int length, QByteArray *data) = 0;
    // Makes the file hold exactly data; on failure the previous file stays.
    [[nodiscard]] virtual bool writeAttachmentFile(qint64 attachmentId, const QByteArray &data) = 0;
    // Copies a non-empty file to the attachment's path; refuses to overwrite.
    [[nodiscard]] virtual bool copyFileToAttachmentFile(qint64 attachmentId, QSharedPointer<QFile> sourceFile) = 0;
    // The same as writeAttachmentFile for the thumbnail.
    [[nodiscard]] virtual bool writeAttachmentThumbnail(qint64 attachmentId, const QByteArray &imageData) = 0;
    // False without a thumbnail file.
    [[nodiscard]] virtual bool readAttachmentThumbnail(qint64 attachmentId, QByteArray *imageData) = 0;

protected:
    explicit AttachmentFileStorage(QObject *parent);
};
