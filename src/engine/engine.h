#pragma once

#include "engine/events/engine_event.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>

class AttachmentDownloadTaskEngine;
class AttachmentEngine;
class AttachmentUploadTaskEngine;
class LocalDataItemEngine;
class RoomEngine;
class ServerPropertyEngine;
class TextMessageEngine;
class UserEngine;
class UserPictureEngine;
class UserSessionSnapshotEngine;
class UserToRoomRelationEngine;

// The domain layer of the server: the only caller of the storage. It hands
// out one engine per kind of entity and announces every change that any of
// them makes through the one signal engineEvent.
//
// Every getter returns the same engine, owned by the facade, for the facade's
// whole life. Engines reach each other only through these getters, so that
// the called engine's events are emitted. Engines never throw for a violated
// rule: they log it and return without writing or emitting. A
// StorageException from the storage passes through unchanged, and the
// interrupted operation emits nothing.
//
// Main thread only; nothing is locked.
class Engine : public QObject
{
    Q_OBJECT

public:
    explicit Engine(QObject *parent);
    ~Engine() override;

    virtual UserEngine *userEngine() = 0;
    virtual UserPictureEngine *userPictureEngine() = 0;
    virtual RoomEngine *roomEngine() = 0;
    virtual UserToRoomRelationEngine *userToRoomRelationEngine() = 0;
    virtual TextMessageEngine *textMessageEngine() = 0;
    virtual AttachmentEngine *attachmentEngine() = 0;
    virtual AttachmentUploadTaskEngine *attachmentUploadTaskEngine() = 0;
    virtual AttachmentDownloadTaskEngine *attachmentDownloadTaskEngine() = 0;
    virtual LocalDataItemEngine *localDataItemEngine() = 0;
    // The storage's database file, passed through unchanged.
    virtual const QString &databaseFilePathName() const = 0;
    virtual ServerPropertyEngine *serverPropertyEngine() = 0;
    virtual UserSessionSnapshotEngine *userSessionSnapshotEngine() = 0;

    // The storage's answer: writes of the current pass wait for their COMMIT.
    // Until transactionCommitted or writesLost, nothing that reports those
    // writes (a response, an event) may leave the server.
    virtual bool hasUncommittedWrites() const = 0;

    // Runs operation as one engine operation: the engine calls it makes write
    // all or nothing, and the events they announce are delivered once it has
    // returned, before this call returns. A StorageException (or any other
    // exception) leaves this call after the writes made since it began were
    // rolled back and their events dropped. Nested calls join the outer
    // operation. The base runs operation plainly.
    virtual void runOperation(const std::function<void()> &operation);

signals:
    // A change completed. Emitted synchronously inside the changing operation,
    // after its writes: every listener runs, in connection order, before the
    // operation returns, and may use the reference only during the call. A
    // listener that calls engine operations causes nested events, delivered
    // before the outer delivery goes on. Listeners connect here, never to an
    // individual engine, live in the main thread and use direct connections.
    void engineEvent(const EngineEvent &event);

    // The storage lost the writes of the current pass of the event loop: its
    // COMMIT failed (a full disk, an I/O error) or SQLite rolled the pass's
    // transaction back by itself. This retracts every engineEvent delivered
    // since the last successful commit: what they announced is not in the
    // database. Whoever mirrors engine events in memory (sessions, display
    // names, charts, queues) drops what it built from them, or reloads it from
    // the engines. Ids that retracted events named are not handed out again
    // in this run. reason is the storage's text of the failure.
    void writesLost(const QString &reason);

    // The storage committed the pass's transaction: what the engineEvents
    // since the last commit announced is in the database.
    void transactionCommitted();
};
