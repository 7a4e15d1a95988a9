#pragma once

#include "dao_call_log.h"
#include "forwarding_daos.h"

#include "storage/storage_interface/storage.h"

// A Storage that passes every call to an inner storage through the forwarding
// DAOs, which tell the log (when given) each call's name; a rollback to a
// savepoint is logged as "rollbackToSavepoint". The inner storage becomes a
// Qt child and goes with this object; its writesLost and
// transactionCommitted are passed on.
//
// A test decorator of a storage derives from it and overrides the DAO getters
// or the calls it changes.
class ForwardingStorage : public Storage
{
public:
    ForwardingStorage(Storage *inner, DaoCallLog *log, QObject *parent = nullptr)
        : Storage(parent)
        , m_inner(inner)
        , m_log(log)
        , m_userDao(inner->userDao(), log)
        , m_userPictureDao(inner->userPictureDao(), log)
        , m_roomDao(inner->roomDao(), log)
        , m_userToRoomRelationDao(inner->userToRoomRelationDao(), log)
        , m_textMessageDao(inner->textMessageDao(), log)
        , m_attachmentDao(inner->attachmentDao(), log)
        , m_attachmentUploadTaskDao(inner->attachmentUploadTaskDao(), log)
        , m_attachmentDownloadTaskDao(inner->attachmentDownloadTaskDao(), log)
        , m_localDataItemDao(inner->localDataItemDao(), log)
        , m_serverPropertyDao(inner->serverPropertyDao(), log)
        , m_userSessionSnapshotDao(inner->userSessionSnapshotDao(), log)
    {
        m_inner->setParent(this);
        QObject::connect(m_inner, &Storage::writesLost, this, &Storage::writesLost);
        QObject::connect(m_inner, &Storage::transactionCommitted, this, &Storage::transactionCommitted);
    }

    Storage *inner() const { return m_inner; }

    UserDao *userDao() override { return &m_userDao; }
    UserPictureDao *userPictureDao() override { return &m_userPictureDao; }
    RoomDao *roomDao() override { return &m_roomDao; }
    UserToRoomRelationDao *userToRoomRelationDao() override { return &m_userToRoomRelationDao; }
    TextMessageDao *textMessageDao() override { return &m_textMessageDao; }
    AttachmentDao *attachmentDao() override { return &m_attachmentDao; }
    AttachmentUploadTaskDao *attachmentUploadTaskDao() override { return &m_attachmentUploadTaskDao; }
    AttachmentDownloadTaskDao *attachmentDownloadTaskDao() override { return &m_attachmentDownloadTaskDao; }
    LocalDataItemDao *localDataItemDao() override { return &m_localDataItemDao; }
    ServerPropertyDao *serverPropertyDao() override { return &m_serverPropertyDao; }
    UserSessionSnapshotDao *userSessionSnapshotDao() override { return &m_userSessionSnapshotDao; }
    const QString &databaseFilePathName() const override { return m_inner->databaseFilePathName(); }

    qint64 setSavepoint() override { return m_inner->setSavepoint(); }
    void rollbackToSavepoint(qint64 savepointId) override
    {
        if (m_log)
            m_log->called(QStringLiteral("rollbackToSavepoint"));
        m_inner->rollbackToSavepoint(savepointId);
    }
    void releaseSavepoint(qint64 savepointId) override { m_inner->releaseSavepoint(savepointId); }
    bool hasUncommittedWrites() const override { return m_inner->hasUncommittedWrites(); }

private:
    Storage *m_inner;
    DaoCallLog *m_log;
    ForwardingUserDao m_userDao;
    ForwardingUserPictureDao m_userPictureDao;
    ForwardingRoomDao m_roomDao;
    ForwardingUserToRoomRelationDao m_userToRoomRelationDao;
    ForwardingTextMessageDao m_textMessageDao;
    ForwardingAttachmentDao m_attachmentDao;
    ForwardingAttachmentTaskDao<AttachmentUploadTaskKind> m_attachmentUploadTaskDao;
    ForwardingAttachmentTaskDao<AttachmentDownloadTaskKind> m_attachmentDownloadTaskDao;
    ForwardingLocalDataItemDao m_localDataItemDao;
    ForwardingServerPropertyDao m_serverPropertyDao;
    ForwardingUserSessionSnapshotDao m_userSessionSnapshotDao;
};

// A ForwardingStorage with a log of its own: counts every call and fails the
// ones it is told to.
class CountingStorage : public ForwardingStorage
{
public:
    explicit CountingStorage(Storage *inner, QObject *parent = nullptr)
        : ForwardingStorage(inner, &m_log, parent)
    {
    }

    DaoCallLog &log() { return m_log; }

private:
    // Only its address is used before it is constructed.
    DaoCallLog m_log;
};
