#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>

class KestroServer;

namespace attachment_file_storage_impl {

// Tells the members of an attachment's room how many bytes of its upload are
// stored (AttachmentUploadProgressEvent): the first chunk at once, later
// chunks at most about every 500 ms per attachment, the completing chunk
// always. One instance per server, a direct child of the server object named
// after its class. Main thread only.
class AttachmentUploadProgressEventSender : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMinIntervalMs = 500;

    // The server's sender, created when there is none; never null.
    static AttachmentUploadProgressEventSender *instance(KestroServer *server);

    // After every stored chunk, with the file's new size.
    void onAttachmentChunkAppended(qint64 attachmentId, qint64 numberOfUploadedBytes);
    // One event to every connection of the room's members, unthrottled.
    void sendAttachmentUploadProgressEvent(qint64 attachmentId, qint64 numberOfUploadedBytes);

private:
    explicit AttachmentUploadProgressEventSender(KestroServer *server);

    KestroServer *m_server;
    // Attachment id -> UTC milliseconds of its last throttled report.
    QHash<qint64, qint64> m_lastSentUtcMillis;
};

} // namespace attachment_file_storage_impl
