#pragma once

#include <QtCore/QObject>

class AttachmentFileStorage;
class EngineEvent;
class KestroServer;

namespace attachment_file_storage_impl {

// Removes the files of the attachments that the engine deletes: one
// attachment, or those that went with a user, a room or a cleared history.
// Results are not retried. Main thread only (a direct connection).
class EngineEventHandler : public QObject
{
public:
    // parent: the storage; listens to the server's engine at once.
    EngineEventHandler(AttachmentFileStorage *storage, KestroServer *server);

    void handle(const EngineEvent &event);

private:
    AttachmentFileStorage *m_storage;
};

} // namespace attachment_file_storage_impl
