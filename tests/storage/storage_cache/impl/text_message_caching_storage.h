#pragma once

// A Storage over another one that puts the text message cache in front of the
// inner text message DAO (behind a CountingTextMessageDao) and passes every
// other call through. It does for the text message cache what the storage
// cache does in the server: it reads memberships and rooms for the cache,
// reports membership changes, and clears the cache when the inner storage
// rolls writes back.

#include "counting_text_message_dao.h"
#include "forwarding_storage.h"
#include "sqlite_room_membership.h"

#include "storage/storage_cache/impl/text_message_cache.h"

namespace text_message_cache_test {

// Tells the cache when a user joined or left a room.
class MembershipReportingDao : public ForwardingUserToRoomRelationDao
{
public:
    MembershipReportingDao(UserToRoomRelationDao *inner, storage_cache_impl::TextMessageCache *cache)
        : ForwardingUserToRoomRelationDao(inner, nullptr)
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

private:
    storage_cache_impl::TextMessageCache *m_cache;
};

class TextMessageCachingStorage : public ForwardingStorage
{
public:
    // Takes ownership of inner (as a Qt child).
    explicit TextMessageCachingStorage(Storage *inner, QObject *parent = nullptr)
        : ForwardingStorage(inner, nullptr, parent)
        , m_countingDao(inner->textMessageDao())
        , m_membership(inner->roomDao(), inner->userToRoomRelationDao())
        , m_cache(&m_countingDao, &m_membership)
        , m_relationDao(inner->userToRoomRelationDao(), &m_cache)
    {
        // Before any listener of this storage hears of the loss.
        QObject::connect(this, &Storage::writesLost, this, [this] { m_cache.clear(); });
    }

    SqliteRoomMembership *membership() { return &m_membership; }

    UserToRoomRelationDao *userToRoomRelationDao() override { return &m_relationDao; }
    TextMessageDao *textMessageDao() override { return &m_cache; }

    void rollbackToSavepoint(qint64 savepointId) override
    {
        // Memory may hold what the rollback undoes, also when it fails.
        m_cache.clear();
        ForwardingStorage::rollbackToSavepoint(savepointId);
    }

private:
    CountingTextMessageDao m_countingDao;
    SqliteRoomMembership m_membership;
    storage_cache_impl::TextMessageCache m_cache;
    MembershipReportingDao m_relationDao;
};

} // namespace text_message_cache_test
