/*
 * Builds the facade: it takes over the storage, creates each engine over it with the facade as Qt
 * parent, and routes every engine's engineEvent signal through one slot. While an engine operation
 * runs, that slot holds events back. Storage signals and state queries are forwarded unchanged.
 * runOperation lets callers group several engine calls into one operation with one rollback and
 * one delivery, and held events are copies, so they can be delivered after the emitting call has
 * returned.
 */
#include "engine/impl/engine_impl.h"

#include "engine/impl/attachment_download_task_engine_impl.h"
#include "engine/impl/attachment_engine_impl.h"
#include "engine/impl/attachment_upload_task_engine_impl.h"
#include "engine/impl/engine_event_copy.h"
#include "engine/impl/engine_log.h"
#include "engine/impl/engine_operation_scope.h"
#include "engine/impl/local_data_item_engine_impl.h"
#include "engine/impl/room_engine_impl.h"
#include "engine/impl/server_property_engine_impl.h"
#include "engine/impl/text_message_engine_impl.h"
#include "engine/impl/user_engine_impl.h"
#include "engine/impl/user_picture_engine_impl.h"
#include "engine/impl/user_session_snapshot_engine_impl.h"
#include "engine/impl/user_to_room_relation_engine_impl.h"
#include "storage/storage_interface/storage.h"

#include <QtCore/QPointer>

namespace engine_impl {

template<typename EngineClass>
EngineClass *EngineImpl::createEngine()
{
    // The connection uses Qt's default type, so when both objects are in one thread the relay slot
    // runs inside the engine's emit, while the emitting operation's scope is still open.
    auto *engine = new EngineClass(m_storage, this);
    connect(engine, &EngineClass::engineEvent, this, &EngineImpl::emitEngineEvent);
    return engine;
}

EngineImpl::EngineImpl(Storage *storage, QObject *parent)
    : Engine(parent)
    , m_storage(storage)
{
    m_storage->setParent(this);
    connect(m_storage, &Storage::writesLost, this, &Engine::writesLost);
    connect(m_storage, &Storage::transactionCommitted, this, &Engine::transactionCommitted);
    // The pointers kept here serve only the accessors below; the facade owns the engines as their
    // Qt parent.
    m_userEngine = createEngine<UserEngineImpl>();
    m_userPictureEngine = createEngine<UserPictureEngineImpl>();
    m_roomEngine = createEngine<RoomEngineImpl>();
    m_userToRoomRelationEngine = createEngine<UserToRoomRelationEngineImpl>();
    m_textMessageEngine = createEngine<TextMessageEngineImpl>();
    m_attachmentEngine = createEngine<AttachmentEngineImpl>();
    m_attachmentUploadTaskEngine = createEngine<AttachmentUploadTaskEngineImpl>();
    m_attachmentDownloadTaskEngine = createEngine<AttachmentDownloadTaskEngineImpl>();
    m_localDataItemEngine = createEngine<LocalDataItemEngineImpl>();
    m_serverPropertyEngine = createEngine<ServerPropertyEngineImpl>();
    m_userSessionSnapshotEngine = createEngine<UserSessionSnapshotEngineImpl>();
}

EngineImpl::~EngineImpl() = default;

UserEngine *EngineImpl::userEngine()
{
    return m_userEngine;
}

UserPictureEngine *EngineImpl::userPictureEngine()
{
    return m_userPictureEngine;
}

RoomEngine *EngineImpl::roomEngine()
{
    return m_roomEngine;
}

UserToRoomRelationEngine *EngineImpl::userToRoomRelationEngine()
{
    return m_userToRoomRelationEngine;
}

TextMessageEngine *EngineImpl::textMessageEngine()
{
    return m_textMessageEngine;
}

AttachmentEngine *EngineImpl::attachmentEngine()
{
    return m_attachmentEngine;
}

AttachmentUploadTaskEngine *EngineImpl::attachmentUploadTaskEngine()
{
    return m_attachmentUploadTaskEngine;
}

AttachmentDownloadTaskEngine *EngineImpl::attachmentDownloadTaskEngine()
{
    return m_attachmentDownloadTaskEngine;
}

LocalDataItemEngine *EngineImpl::localDataItemEngine()
{
    return m_localDataItemEngine;
}

// The reference points into the storage and stays valid as long as the storage, that is as long as
// the facade.
const QString &EngineImpl::databaseFilePathName() const
{
    return m_storage->databaseFilePathName();
}

ServerPropertyEngine *EngineImpl::serverPropertyEngine()
{
    return m_serverPropertyEngine;
}

UserSessionSnapshotEngine *EngineImpl::userSessionSnapshotEngine()
{
    return m_userSessionSnapshotEngine;
}

bool EngineImpl::hasUncommittedWrites() const
{
    return m_storage->hasUncommittedWrites();
}

// This opens the same scope the engines open, so engine calls made inside it nest, and their
// events wait until the operation passed in finishes.
void EngineImpl::runOperation(const std::function<void()> &operation)
{
    EngineOperationScope::run(m_storage, operation);
}

void EngineImpl::emitEngineEvent(const EngineEvent &event)
{
    // Outside any operation, deliverWhenDone runs the lambda before returning, so capturing event
    // by reference is used only while the event is still alive.
    if (!EngineOperationScope::isOperationRunning()) {
        // Delivered at once, counted as a delivery all the same.
        EngineOperationScope::deliverWhenDone([this, &event] { emit engineEvent(event); });
        return;
    }
    // The original dies with the emitting operation's scope, before the
    // outermost operation ends.
    const std::shared_ptr<const EngineEvent> copy = copyEngineEvent(event);
    // Without a copy the event goes out at once, ahead of events already held, and it is not
    // withdrawn if the operation later rolls back.
    if (!copy) {
        engineCritical() << "Engine event cannot be held back:" << event.toString();
        emit engineEvent(event);
        return;
    }
    // The QPointer turns a delivery into a no-op if the facade is destroyed before the outermost
    // operation finishes; the captured shared_ptr keeps the copy alive until the delivery runs.
    const QPointer<EngineImpl> self(this);
    EngineOperationScope::deliverWhenDone([self, copy] {
        if (self) {
            emit self->engineEvent(*copy);
        }
    });
}

} // namespace engine_impl
