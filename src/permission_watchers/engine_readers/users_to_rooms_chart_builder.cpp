/*
 * Gathers what one requester's chart is made of. build(bool) picks the rooms (the requester's own,
 * or all of them), asks visibleUsers for the users, maps each user id and each room id to its
 * last-modified time, and fetches the memberships of exactly the chosen rooms. The chart is then
 * assembled from these four parts. The builder holds only the requester id and the engine, so
 * every call reads the engine's present data.
 */
#include "permission_watchers/engine_readers/users_to_rooms_chart_builder.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_set.h"

#include <QtCore/QDebug>
#include <QtCore/QList>
#include <QtCore/QMap>

#include <utility>

UsersToRoomsChartBuilder::UsersToRoomsChartBuilder(qint64 requesterUserId, Engine *engine)
    : m_requesterUserId(requesterUserId)
    , m_engine(engine)
{
}

UsersToRoomsChart UsersToRoomsChartBuilder::build() const
{
    return build(true);
}

UsersToRoomsChart UsersToRoomsChartBuilder::build(bool restrictToRequesterRooms) const
{
    // The rooms depend on the flag alone. An administrator with the restriction still gets only
    // its own rooms, while visibleUsers widens the users for it.
    const RoomSet rooms = restrictToRequesterRooms ? m_engine->roomEngine()->selectRoomsByUserId(m_requesterUserId)
                                                   : m_engine->roomEngine()->selectAllRooms();
    const UserSet users = visibleUsers(restrictToRequesterRooms);

    // Keyed by id, so the chart lists users and rooms in ascending id order.
    QMap<qint64, qint64> userIdToLastModified;
    for (const User &user : users) {
        userIdToLastModified.insert(user.userId(), user.lastModifiedUtcMillis());
    }
    QMap<qint64, qint64> roomIdToLastModified;
    for (const Room &room : rooms) {
        roomIdToLastModified.insert(room.roomId(), room.lastModifiedUtcMillis());
    }
    // Selected by the chosen rooms' ids, so the chart holds every membership of those rooms, each
    // user's other rooms excluded.
    const UserToRoomRelationSet relations =
        m_engine->userToRoomRelationEngine()->selectUserToRoomRelationsByRoomIds(rooms.roomIds());
    return UsersToRoomsChart(m_requesterUserId, userIdToLastModified, roomIdToLastModified, relations);
}

UserSet UsersToRoomsChartBuilder::visibleUsers(bool restrictToRequesterRooms) const
{
    UserEngine *userEngine = m_engine->userEngine();
    // The status is not consulted; a missing requester is no administrator.
    const bool isAdmin = userEngine->findUserByUserId(m_requesterUserId).isAdmin();

    UserSet users;
    // Example: an administrator who belongs to rooms 1 and 2 still gets every user here, even with
    // the restriction.
    if (restrictToRequesterRooms && !isAdmin) {
        UserToRoomRelationEngine *relationEngine = m_engine->userToRoomRelationEngine();
        const FlatSet<qint64> roomIds = relationEngine->roomIdsByUserId(m_requesterUserId);
        QList<qint64> userIds;
        // A user in several of the rooms is appended once per room; the FlatSet built below keeps
        // each id once, so user 7 in rooms 1 and 2 appears once.
        for (const qint64 roomId : roomIds.values()) {
            userIds.append(relationEngine->userIdsByRoomId(roomId).values());
        }
        // Former members who wrote in a room stay known.
        for (const qint64 roomId : roomIds.values()) {
            userIds.append(m_engine->textMessageEngine()->selectUserIdsWhoCreatedTextMessagesInRoom(roomId).values());
        }
        users = userEngine->selectUsersByUserIds(FlatSet<qint64>(std::move(userIds)));
    } else {
        users = userEngine->selectAllUsers();
    }

    // The requester is added even when it belongs to no room and wrote nowhere, so a chart always
    // names its own requester when that user exists.
    const User requester = userEngine->findUserByUserId(m_requesterUserId);
    if (requester.isNull()) {
        // A missing requester is logged, but the chart is still built from the remaining users.
        qCritical().noquote() << EngineError::userNotFound(m_requesterUserId);
    } else {
        users.insert(requester);
    }
    return users;
}
