#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "storage/storage_interface/dao/user_to_room_relation_dao.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <functional>
#include <memory>

class UserToRoomRelationBundle;

namespace storage_cache_impl {

// The membership DAO of the storage cache: the whole USER_TO_ROOM_RELATION
// table in memory, indexed by user and by room, read in one select on the
// first operation that needs it, plus the mutual-room user sets computed per
// user on request and dropped whole by every membership write. Writes go to
// the inner DAO first and are then applied to the loaded copy. A
// StorageException of the inner DAO passes through and leaves memory as it
// was; a load that throws installs nothing.
//
// Main thread only.
class UserToRoomRelationCache : public UserToRoomRelationDao
{
public:
    // Called with the user's id after a write that made the user join or
    // leave a room (or may have: when the table was not loaded before it).
    using MembershipChangedHandler = std::function<void(qint64 userId)>;

    // userToRoomRelationDao: the inner DAO; not owned. Loads nothing.
    explicit UserToRoomRelationCache(UserToRoomRelationDao *userToRoomRelationDao);
    ~UserToRoomRelationCache() override;

    UserToRoomRelationCache(const UserToRoomRelationCache &) = delete;
    UserToRoomRelationCache &operator=(const UserToRoomRelationCache &) = delete;

    // Caches of other tables that keep per-user data derived from the
    // memberships (the unread summaries) learn of changes through it.
    void setMembershipChangedHandler(MembershipChangedHandler handler);

    void insertOrReplaceUserToRoomRelation(const UserToRoomRelation &relation) override;
    void deleteUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    UserToRoomRelationSet selectUserToRoomRelationsByUserId(qint64 userId) override;
    UserToRoomRelationSet selectUserToRoomRelationsByRoomId(qint64 roomId) override;
    UserToRoomRelationSet selectUserToRoomRelationsByRoomIds(const FlatSet<qint64> &roomIds) override;
    UserToRoomRelationSet selectAllUserToRoomRelations() override;
    UserToRoomRelation findUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    // The ids of every user who shares a room with the user, the user
    // included; for a user without rooms the user's own id alone, as the
    // SQLite DAO answers.
    FlatSet<qint64> userIdsByMutualRooms(qint64 userId) override;

    // Forgets the loaded table and the mutual-room sets.
    void clear();
    bool isLoaded() const { return m_bundlePtr != nullptr; }
    // The number of users whose mutual-room set is held.
    qsizetype mutualRoomsSize() const { return m_userIdToMutualRoomUserIds.size(); }

    // "UserToRoomRelationCache[m_bundlePtr->toString()=...]", or
    // "UserToRoomRelationCache[]" when nothing is loaded.
    QString toString() const;

private:
    enum class Membership { Unknown, Member, NotMember };

    UserToRoomRelationBundle &loadedBundle();
    // Unknown when the table is not loaded.
    Membership membership(qint64 userId, qint64 roomId) const;
    void afterMembershipWrite(qint64 userId, Membership before, Membership after);

    UserToRoomRelationDao *m_userToRoomRelationDao;
    std::unique_ptr<UserToRoomRelationBundle> m_bundlePtr;
    QHash<qint64, FlatSet<qint64>> m_userIdToMutualRoomUserIds;
    MembershipChangedHandler m_membershipChangedHandler;
};

} // namespace storage_cache_impl
