/*
 * Deletes stored attachment files when the engine reports deletions. The constructor connects
 * handle to the server engine's engineEvent signal. handle picks the event kind by its type value,
 * casts the event to the matching class and passes each deleted attachment id to the storage's
 * deleteAttachmentFile.
 */
#include "attachment_file_storage/impl/engine_event_handler.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "engine/engine.h"
#include "engine/events/attachment_deleted_engine_event.h"
#include "engine/events/chat_history_cleared_engine_event.h"
#include "engine/events/room_deleted_engine_event.h"
#include "engine/events/user_deleted_engine_event.h"
#include "kestro_server_core/kestro_server.h"

#include <QtCore/QDebug>

namespace attachment_file_storage_impl {

// Parenting to the storage ties the handler's lifetime to the storage's.
EngineEventHandler::EngineEventHandler(AttachmentFileStorage *storage, KestroServer *server)
    : QObject(storage)
    , m_storage(storage)
{
    connect(server->engine(), &Engine::engineEvent, this, &EngineEventHandler::handle);
}

void EngineEventHandler::handle(const EngineEvent &event)
{
    // Each static_cast below relies on the type value matching the event's class; every other kind
    // falls to default and is ignored.
    switch (event.type().value()) {
    case EngineEventType::UserDeletedEngineEvent:
        // Only the deletions that went with a user are logged, one debug line per id.
        for (const qint64 id : static_cast<const UserDeletedEngineEvent &>(event).deletedAttachmentIds().values()) {
            m_storage->deleteAttachmentFile(id);
            qDebug() << "Attachment file deleted for attachmentId:" << id;
        }
        break;
    case EngineEventType::RoomDeletedEngineEvent:
        for (const qint64 id : static_cast<const RoomDeletedEngineEvent &>(event).deletedAttachmentIds().values()) {
            m_storage->deleteAttachmentFile(id);
        }
        break;
    case EngineEventType::ChatHistoryClearedEngineEvent:
        for (const qint64 id :
             static_cast<const ChatHistoryClearedEngineEvent &>(event).deletedAttachmentIds().values()) {
            m_storage->deleteAttachmentFile(id);
        }
        break;
    case EngineEventType::AttachmentDeletedEngineEvent:
        m_storage->deleteAttachmentFile(static_cast<const AttachmentDeletedEngineEvent &>(event).attachmentId());
        break;
    default:
        break;
    }
}

} // namespace attachment_file_storage_impl
