/*
 * Imports a batch of users from one request. Each entry becomes a new user with its moderated,
 * joined and auto-added rooms, while the engines' signals are blocked. Afterwards handle runs
 * refreshMirrors once, over every room joined across all entries, and asks existing users'
 * connections to resync. An entry with an empty name, a taken name or a taken id is logged and
 * skipped without failing the request, and the response always reports success.
 */
#include "network_message_processor/impl/handlers/administration_and_options/import_users_request_handler.h"

#include "client_server_protocol/synchronisation/data_sync_required_event.h"
#include "client_server_protocol/impl/user_to_import.h"
#include "client_server_protocol/administration_and_options/import_users_response.h"
#include "engine/engine.h"
#include "engine/room_engine.h"
#include "engine/user_engine.h"
#include "engine/user_picture_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/tcp_connection_finder.h"
#include "persistent_data_entities/user/user_set.h"
#include "network_message_processor/impl/user_record_edit.h"
#include "permission_watchers/room_display_names/rooms_display_names_watcher.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "tcp_connection/tcp_connection_list.h"
#include "udp_datagram_processor/udp_datagram_processor.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QSignalBlocker>

namespace network_message_processor_impl {

client_server_protocol::Response *ImportUsersRequestHandler::handle()
{
    Engine *engine = server()->engine();
    // Captured before any user is created, so the DataSyncRequiredEvent below goes only to
    // connections of users who existed before the import.
    const FlatSet<qint64> userIdsBeforeImport = engine->userEngine()->selectAllUsers().userIds();

    FlatSet<qint64> joinedRoomIds;
    {
        // The engines announce nothing of the import: the facade holds events
        // back until the operation ends, so the engines that emit them are
        // blocked as well, not only the facade.
        const QSignalBlocker facadeBlocker(engine);
        const QSignalBlocker userBlocker(engine->userEngine());
        const QSignalBlocker relationBlocker(engine->userToRoomRelationEngine());
        const QSignalBlocker roomBlocker(engine->roomEngine());
        const QSignalBlocker pictureBlocker(engine->userPictureEngine());
        // The blockers are scope-bound and unblock at the closing brace, before refreshMirrors and
        // the sync event run.
        for (const UserToImport &userToImport : m_request.usersToImport()) {
            importUser(userToImport, &joinedRoomIds);
        }
    }

    // Runs after the blockers end, because the display-name watcher and the UDP processor heard
    // nothing of the relations created while signals were held.
    refreshMirrors(joinedRoomIds);
    TcpConnectionFinder(server())
        .tcpConnectionsByUserIds(userIdsBeforeImport)
        .sendToAll(client_server_protocol::DataSyncRequiredEvent(false));
    return new client_server_protocol::ImportUsersResponse(m_request.requestId(), {});
}

void ImportUsersRequestHandler::importUser(const UserToImport &userToImport, FlatSet<qint64> *joinedRoomIds)
{
    Engine *engine = server()->engine();
    UserEngine *userEngine = engine->userEngine();
    // Lower-cased and trimmed before the duplicate lookup, so " Alice" and "alice" count as the
    // same user.
    const QString userName = userToImport.userName().toLower().trimmed();
    QString password = userToImport.password().trimmed();
    // A blank or whitespace-only password gets a random one. The user is still imported, but the
    // password is never sent back in the response.
    if (password.isEmpty()) {
        password = UserRecordEdit::randomPassword();
    }
    if (userName.isEmpty()) {
        qCritical() << "The userName required";
        return;
    }
    if (!userEngine->findUserByUserName(userName).isNull()) {
        qCritical() << "The user" << userName << "already exists. Ignored.";
        return;
    }

    const qint64 newUserId = userEngine->nextUserId();
    // Never put the rooms of this entry on a user who already held the id.
    if (!userEngine->findUserByUserId(newUserId).isNull()) {
        qCritical().noquote() << "User already exists with userId=" + QString::number(newUserId);
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    userEngine->createUser(User(newUserId, userName, User::hashPassword(password), userToImport.status(),
                                userToImport.isAdmin(), userToImport.properties(), now, now));
    // The lookup confirms that createUser took effect. If it did not, no rooms are joined and
    // nothing is added to joinedRoomIds.
    if (userEngine->findUserByUserId(newUserId).isNull()) {
        return;
    }

    RoomEngine *roomEngine = engine->roomEngine();
    UserToRoomRelationEngine *relationEngine = engine->userToRoomRelationEngine();
    // This is a copy, so moderated rooms can be removed from it. For example, with roomIds {1,2}
    // and moderatedRoomIds {2,3}, rooms 2 and 3 get moderator relations (if they exist and are
    // public) and room 1 gets an ordinary one. Room 2 gets a single relation.
    FlatSet<qint64> roomIdsToJoin = userToImport.roomIds();
    for (const qint64 roomId : userToImport.moderatedRoomIds().values()) {
        // The room is removed before the lookup, so a moderated room that is missing or not public
        // is not joined as an ordinary member either.
        roomIdsToJoin.remove(roomId);
        const Room room = roomEngine->findRoomByRoomId(roomId);
        if (room.isNull()) {
            qCritical() << "No such Room:" << roomId;
            continue;
        }
        // A room that is not public is logged and skipped, while the user and the entry's other
        // rooms stay imported.
        if (room.roomType() != RoomType::Public) {
            qCritical() << "Public room expected";
            continue;
        }
        UserToRoomRelationProperties properties;
        properties.setIsModerator(true);
        relationEngine->createUserToRoomRelation(UserToRoomRelation(newUserId, roomId, properties));
        // Added only once a relation is created, so refreshMirrors touches only rooms whose
        // membership changed.
        joinedRoomIds->insert(roomId);
    }
    // Only public rooms are joined: a private room is a conversation of two.
    for (const qint64 roomId : roomIdsToJoin.values()) {
        const Room room = roomEngine->findRoomByRoomId(roomId);
        if (room.isNull()) {
            qCritical() << "No such Room:" << roomId;
            continue;
        }
        if (room.roomType() != RoomType::Public) {
            qCritical() << "Public room expected";
            continue;
        }
        relationEngine->createUserToRoomRelation(UserToRoomRelation(newUserId, roomId, UserToRoomRelationProperties()));
        joinedRoomIds->insert(roomId);
    }
    // With the engine's announcements held back, the fan-out that puts every
    // new user into these rooms does not run: done here, after the entry's
    // own rooms, so that a room to moderate keeps its moderator.
    const FlatSet<qint64> autoAddedRoomIds = relationEngine->createAutoAddUserToRoomRelations(newUserId);
    // Auto-added rooms changed membership too, so their display names also need refreshing.
    for (const qint64 roomId : autoAddedRoomIds.values()) {
        joinedRoomIds->insert(roomId);
    }
}

void ImportUsersRequestHandler::refreshMirrors(const FlatSet<qint64> &joinedRoomIds)
{
    Engine *engine = server()->engine();
    RoomsDisplayNamesWatcher *displayNames = RoomsDisplayNamesWatcher::instance(engine);
    for (const qint64 roomId : joinedRoomIds.values()) {
        displayNames->updateRoomDisplayNames(roomId);
    }
    // The UDP processor may be absent. When present, it gets the whole relation set once per
    // import rather than once per entry.
    if (UdpDatagramProcessor *udp = server()->udpDatagramProcessor()) {
        udp->setUserToRoomRelations(engine->userToRoomRelationEngine()->selectAllUserToRoomRelations());
    }
}

} // namespace network_message_processor_impl
