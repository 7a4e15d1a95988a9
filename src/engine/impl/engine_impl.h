#pragma once

#include "engine/engine.h"

class Storage;

namespace engine_impl {

class AttachmentDownloadTaskEngineImpl;
class AttachmentEngineImpl;
class AttachmentUploadTaskEngineImpl;
class LocalDataItemEngineImpl;
class RoomEngineImpl;
class ServerPropertyEngineImpl;
class TextMessageEngineImpl;
class UserEngineImpl;
class UserPictureEngineImpl;
class UserSessionSnapshotEngineImpl;
class UserToRoomRelationEngineImpl;

// The engine facade over a storage: owns the storage and the eleven engines
// and relays every engine's events through Engine::engineEvent.
//
// While an engine operation runs (see EngineOperationScope), the relay holds
// the events back and delivers them, in order, once the outermost operation
// has kept its writes; the events of a failed operation are dropped. The
// storage's writesLost and transactionCommitted are relayed as the facade's own.
class EngineImpl : public Engine
{
    Q_OBJECT

public:
    // Takes ownership of storage, which must be usable and stays valid as long
    // as the facade: it becomes the facade's first Qt child, whatever its
    // parent was, and is destroyed before the engines.
    EngineImpl(Storage *storage, QObject *parent);
    ~EngineImpl() override;

    UserEngine *userEngine() override;
    UserPictureEngine *userPictureEngine() override;
    RoomEngine *roomEngine() override;
    UserToRoomRelationEngine *userToRoomRelationEngine() override;
    TextMessageEngine *textMessageEngine() override;
    AttachmentEngine *attachmentEngine() override;
    AttachmentUploadTaskEngine *attachmentUploadTaskEngine() override;
    AttachmentDownloadTaskEngine *attachmentDownloadTaskEngine() override;
    LocalDataItemEngine *localDataItemEngine() override;
    const QString &databaseFilePathName() const override;
    ServerPropertyEngine *serverPropertyEngine() override;
    UserSessionSnapshotEngine *userSessionSnapshotEngine() override;
    void runOperation(const std::function<void()> &operation) override;
    bool hasUncommittedWrites() const override;

private slots:
    // Connected to the engineEvent signal of every engine; nothing else calls it.
    void emitEngineEvent(const EngineEvent &event);

private:
    template<typename EngineClass>
    EngineClass *createEngine();

    Storage *m_storage;
    UserEngineImpl *m_userEngine;
    UserPictureEngineImpl *m_userPictureEngine;
    RoomEngineImpl *m_roomEngine;
    UserToRoomRelationEngineImpl *m_userToRoomRelationEngine;
    TextMessageEngineImpl *m_textMessageEngine;
    AttachmentEngineImpl *m_attachmentEngine;
    AttachmentUploadTaskEngineImpl *m_attachmentUploadTaskEngine;
    AttachmentDownloadTaskEngineImpl *m_attachmentDownloadTaskEngine;
    LocalDataItemEngineImpl *m_localDataItemEngine;
    ServerPropertyEngineImpl *m_serverPropertyEngine;
    UserSessionSnapshotEngineImpl *m_userSessionSnapshotEngine;
};

} // namespace engine_impl
