#include "storage/storage_cache/impl/user_to_room_relation_cache.h"

#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_bundle.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <utility>

namespace storage_cache_impl {

UserToRoomRelationCache::UserToRoomRelationCache(UserToRoomRelationDao *userToRoomRelationDao)
    : m_userToRoomRelationDao(userToRoomRelationDao)
{
}

UserToRoomRelationCache::~UserToRoomRelationCache() = default;

void UserToRoomRelationCache::setMembershipChangedHandler(MembershipChangedHandler handler)
{
    m_membershipChangedHandler = std::move(handler);
}

void UserToRoomRelationCache::insertOrReplaceUserToRoomRelation(const UserToRoomRelation &relation)
{
    const Membership before = membership(relation.userId(), relation.roomId());
    m_userToRoomRelationDao->insertOrReplaceUserToRoomRelation(relation);
    loadedBundle().insert(relation);
    afterMembershipWrite(relation.userId(), before, Membership::Member);
}

void UserToRoomRelationCache::deleteUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId)
{
    const Membership before = membership(userId, roomId);
    m_userToRoomRelationDao->deleteUserToRoomRelationByUserIdAndRoomId(userId, roomId);
    loadedBundle().remove(userId, roomId);
    afterMembershipWrite(userId, before, Membership::NotMember);
}

UserToRoomRelationSet UserToRoomRelationCache::selectUserToRoomRelationsByUserId(qint64 userId)
{
    return loadedBundle().relationsByUserId(userId);
}

UserToRoomRelationSet UserToRoomRelationCache::selectUserToRoomRelationsByRoomId(qint64 roomId)
{
    return loadedBundle().relationsByRoomId(roomId);
}

UserToRoomRelationSet UserToRoomRelationCache::selectUserToRoomRelationsByRoomIds(const FlatSet<qint64> &roomIds)
{
    return loadedBundle().relationsByRoomIds(roomIds);
}

UserToRoomRelationSet UserToRoomRelationCache::selectAllUserToRoomRelations()
{
    return loadedBundle().all();
}

UserToRoomRelation UserToRoomRelationCache::findUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId)
{
    return loadedBundle().all().find(userId, roomId);
}

FlatSet<qint64> UserToRoomRelationCache::userIdsByMutualRooms(qint64 userId)
{
    const auto it = m_userIdToMutualRoomUserIds.constFind(userId);
    if (it != m_userIdToMutualRoomUserIds.cend())
        return it.value();
    const UserToRoomRelationBundle &bundle = loadedBundle();
    const FlatSet<qint64> roomIds = bundle.relationsByUserId(userId).roomIds();
    FlatSet<qint64> userIds = bundle.relationsByRoomIds(roomIds).userIds();
    // As the SQLite DAO answers: a user without rooms shares them with itself.
    if (userIds.values().isEmpty())
        userIds.insert(userId);
    m_userIdToMutualRoomUserIds.insert(userId, userIds);
    return userIds;
}

void UserToRoomRelationCache::clear()
{
    m_bundlePtr.reset();
    m_userIdToMutualRoomUserIds.clear();
}

QString UserToRoomRelationCache::toString() const
{
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(
        QStringLiteral("storage_cache_impl::UserToRoomRelationCache::toString")));
    if (m_bundlePtr)
        builder.add(QStringLiteral("m_bundlePtr->toString()"), m_bundlePtr->toString());
    return builder.toString();
}

UserToRoomRelationBundle &UserToRoomRelationCache::loadedBundle()
{
    if (!m_bundlePtr)
        m_bundlePtr = std::make_unique<UserToRoomRelationBundle>(
            m_userToRoomRelationDao->selectAllUserToRoomRelations());
    return *m_bundlePtr;
}

UserToRoomRelationCache::Membership UserToRoomRelationCache::membership(qint64 userId, qint64 roomId) const
{
    if (!m_bundlePtr)
        return Membership::Unknown;
    return m_bundlePtr->all().find(userId, roomId).isNull() ? Membership::NotMember : Membership::Member;
}

void UserToRoomRelationCache::afterMembershipWrite(qint64 userId, Membership before, Membership after)
{
    m_userIdToMutualRoomUserIds.clear();
    if (before != after && m_membershipChangedHandler)
        m_membershipChangedHandler(userId);
}

} // namespace storage_cache_impl
