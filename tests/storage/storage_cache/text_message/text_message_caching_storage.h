#pragma once

// A Storage over another one that puts the text message cache in front of the
// inner text message DAO (behind a CountingTextMessageDao) and passes every
// other DAO through. It does for the text message cache what the storage
// cache does in the server: it reads memberships and rooms for the cache,
// reports membership changes, and clears the cache when the inner
// storage rolls writes back.

#include "counting_text_message_dao.h"
#include "sqlite_room_membership.h"

#include "persistent_data_entities/src/room/user_to_room_relation.h"
#include "persistent_data_entities/src/room/user_to_room_relation_set.h"
#include "storage/storage_cache/src/impl/text_message_cache.h"
#include "storage/storage_impl/src/dao/user_to_room_relation_dao.h"
#include "storage/storage_impl/src/storage.h"

#include <memory>

namespace text_message_cache_test {

// Passes every call through and tells the cache when a user joined or left a
// room.
class MembershipReportingDao : public UserToRoomRelationDao
{
public:
    MembershipReportingDao(UserToRoomRelationDao *inner, storage_cache_impl::TextMessageCache *cache)
        : m_inner(inner)
        , m_cache(cache)
    {
    }

    void insertOrReplaceUserToRoomRelation(const UserToRoomRelation &relation) override
    {
        m_inner->insertOrReplaceUserToRoomRelation(relation);
        m_cache->onRoomMembershipChanged(relation.userId());
    }
    void deleteUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) override
    {
        m_inner->deleteUserToRoomRelationByUserIdAndRoomId(userId, roomId);
        m_cache->onRoomMembershipChanged(userId);
    }
    UserToRoomRelationSet selectUserToRoomRelationsByUserId(qint64 userId) override
    {
        return m_inner->selectUserToRoomRelationsByUserId(userId);
    }
    UserToRoomRelationSet selectUserToRoomRelationsByRoomId(qint64 roomId) override
    {
        return m_inner->selectUserToRoomRelationsByRoomId(roomId);
    }
    UserToRoomRelationSet selectUserToRoomRelationsByRoomIds(const FlatSet<qint64> &roomIds) override
    {
        return m_inner->selectUserToRoomRelationsByRoomIds(roomIds);
    }
    UserToRoomRelationSet selectAllUserToRoomRelations() override { return m_inner->selectAllUserToRoomRelations(); }
    UserToRoomRelation findUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) override
    {
        return m_inner->findUserToRoomRelationByUserIdAndRoomId(userId, roomId);
    }
    FlatSet<qint64> userIdsByMutualRooms(qint64 userId) override { return m_inner->userIdsByMutualRooms(userId); }

private:
    UserToRoomRelationDao *m_inner;
    storage_cache_impl::TextMessageCache *m_cache;
};

class TextMessageCachingStorage : public Storage
{
public:
    // Takes ownership of inner (as a Qt child).
    explicit TextMessageCachingStorage(Storage *inner, QObject *parent = nullptr)
        : Storage(parent)
        , m_inner(inner)
        , m_countingDao(std::make_unique<CountingTextMessageDao>(inner->textMessageDao()))
        , m_membership(inner->roomDao(), inner->userToRoomRelationDao())
        , m_cache(std::make_unique<storage_cache_impl::TextMessageCache>(m_countingDao.get(), &m_membership))
        , m_relationDao(std::make_unique<MembershipReportingDao>(inner->userToRoomRelationDao(), m_cache.get()))
    {
        m_inner->setParent(this);
        QObject::connect(m_inner, &Storage::writesLost, this, [this](const QString &reason) {
            m_cache->clear();
            emit writesLost(reason);
        });
    }

    ~TextMessageCachingStorage() override
    {
        m_relationDao.reset();
        m_cache.reset();
        m_countingDao.reset();
        delete m_inner;
    }

    Storage *inner() const { return m_inner; }
    // The bare SQLite DAO, answering from the same connection.
    TextMessageDao *bareTextMessageDao() const { return m_inner->textMessageDao(); }
    CountingTextMessageDao *countingDao() const { return m_countingDao.get(); }
    storage_cache_impl::TextMessageCache *cache() const { return m_cache.get(); }
    SqliteRoomMembership *membership() { return &m_membership; }

    UserDao *userDao() override { return m_inner->userDao(); }
    UserPictureDao *userPictureDao() override { return m_inner->userPictureDao(); }
    RoomDao *roomDao() override { return m_inner->roomDao(); }
    UserToRoomRelationDao *userToRoomRelationDao() override { return m_relationDao.get(); }
    TextMessageDao *textMessageDao() override { return m_cache.get(); }
    AttachmentDao *attachmentDao() override { return m_inner->attachmentDao(); }
    AttachmentUploadTaskDao *attachmentUploadTaskDao() override { return m_inner->attachmentUploadTaskDao(); }
    AttachmentDownloadTaskDao *attachmentDownloadTaskDao() override { return m_inner->attachmentDownloadTaskDao(); }
    LocalDataItemDao *localDataItemDao() override { return m_inner->localDataItemDao(); }
    ServerPropertyDao *serverPropertyDao() override { return m_inner->serverPropertyDao(); }
    UserSessionSnapshotDao *userSessionSnapshotDao() override { return m_inner->userSessionSnapshotDao(); }
    const QString &databaseFilePathName() const override { return m_inner->databaseFilePathName(); }

    qint64 setSavepoint() override { return m_inner->setSavepoint(); }
    void rollbackToSavepoint(qint64 savepointId) override
    {
        // Memory may hold what the rollback undoes, also when it fails.
        m_cache->clear();
        m_inner->rollbackToSavepoint(savepointId);
    }
    void releaseSavepoint(qint64 savepointId) override { m_inner->releaseSavepoint(savepointId); }
    bool hasUncommittedWrites() const override { return m_inner->hasUncommittedWrites(); }

private:
    Storage *m_inner;
    std::unique_ptr<CountingTextMessageDao> m_countingDao;
    SqliteRoomMembership m_membership;
    std::unique_ptr<storage_cache_impl::TextMessageCache> m_cache;
    std::unique_ptr<MembershipReportingDao> m_relationDao;
};

} // namespace text_message_cache_test
