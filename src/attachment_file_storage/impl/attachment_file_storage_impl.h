#pragma once

#include "attachment_file_storage/attachment_file_storage.h"

namespace attachment_file_storage_impl {

class AttachmentFilePool;
class EngineEventHandler;

// The files under the server's attachments directory (see
// AttachmentFileStorage). A direct child of the server object named after
// its class; removes the files of every attachment the engine deletes.
class AttachmentFileStorageImpl : public AttachmentFileStorage
{
    Q_OBJECT

public:
    // The server's direct child of this class and name, created when there is none.
    static AttachmentFileStorageImpl *instance(KestroServer *server);
    // The object name every instance carries.
    static const QString &instanceObjectName();

    static QString attachmentFilePath(const QString &rootDir, qint64 attachmentId);
    QString thumbnailFilePath(qint64 attachmentId) const;

    ~AttachmentFileStorageImpl() override;

    QString attachmentFilePath(qint64 attachmentId) const override;
    [[nodiscard]] bool deleteAttachmentFile(qint64 attachmentId) override;
    [[nodiscard]] AppendAttachmentChunkError appendAttachmentFileChunk(qint64 attachmentId,
                                                                                 qint64 chunkOffset,
                                                                                 const QByteArray &chunkData,
                                                                                 qint64 fileSize) override;
    [[nodiscard]] bool readAttachmentFileChunk(
        qint64 attachmentId, qint64 offset, int length, QByteArray *data) override;
    [[nodiscard]] bool writeAttachmentFile(qint64 attachmentId, const QByteArray &data) override;
    [[nodiscard]] bool copyFileToAttachmentFile(qint64 attachmentId, QSharedPointer<QFile> sourceFile) override;
    [[nodiscard]] bool writeAttachmentThumbnail(qint64 attachmentId, const QByteArray &imageData) override;
    [[nodiscard]] bool readAttachmentThumbnail(qint64 attachmentId, QByteArray *imageData) override;

    AttachmentFilePool *filePool() const { return m_filePool; }

private:
    explicit AttachmentFileStorageImpl(KestroServer *server);

    // Replaces the file at path with data in one step: a failure leaves the
    // previous file as it was.
    [[nodiscard]] bool replaceFile(const QString &path, const QByteArray &data);

    KestroServer *m_server;
    AttachmentFilePool *m_filePool = nullptr;
    EngineEventHandler *m_engineEventHandler = nullptr;
};

} // namespace attachment_file_storage_impl
