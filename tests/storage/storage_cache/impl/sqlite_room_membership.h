#pragma once

// The membership reader the storage cache gives its text message cache,
// answered here straight from SQLite DAOs, so the text message caches can be
// tested without the storage cache around them.

#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "storage/storage_cache/impl/room_membership_reader.h"
#include "storage/storage_interface/dao/room_dao.h"
#include "storage/storage_interface/dao/user_to_room_relation_dao.h"

namespace text_message_cache_test {

class SqliteRoomMembership : public storage_cache_impl::RoomMembershipReader
{
public:
    SqliteRoomMembership(RoomDao *roomDao, UserToRoomRelationDao *relationDao)
        : m_roomDao(roomDao)
        , m_relationDao(relationDao)
    {
    }

    FlatSet<qint64> memberIdsByRoomId(qint64 roomId) override
    {
        return m_relationDao->selectUserToRoomRelationsByRoomId(roomId).userIds();
    }
    FlatSet<qint64> allRoomIds() override { return m_roomDao->selectAllRooms().roomIds(); }

private:
    RoomDao *m_roomDao;
    UserToRoomRelationDao *m_relationDao;
};

} // namespace text_message_cache_test
