/*
 * Builds the room messages that the shared message tests use: one instance of each of 43 room
 * message classes with its fields set, and the same 43 classes default-constructed, in the same
 * order. The helpers sampleRelation, sampleRoom and sampleChart supply the nested values that the
 * filled messages carry and that room_messages_test.cpp compares against. They derive flags, names
 * and timestamps from the ids alone, so equal ids always give equal values.
 */
#pragma once

#include "client_server_protocol/administration_and_options/users_to_rooms_chart_request.h"
#include "client_server_protocol/administration_and_options/users_to_rooms_chart_response.h"
#include "client_server_protocol/room/accept_invite_request.h"
#include "client_server_protocol/room/add_user_to_public_room_request.h"
#include "client_server_protocol/room/add_user_to_public_rooms_request.h"
#include "client_server_protocol/room/add_user_to_public_rooms_response.h"
#include "client_server_protocol/room/clone_public_room_request.h"
#include "client_server_protocol/room/clone_public_room_response.h"
#include "client_server_protocol/room/create_private_room_request.h"
#include "client_server_protocol/room/create_private_room_response.h"
#include "client_server_protocol/room/create_public_room_request.h"
#include "client_server_protocol/room/create_public_room_response.h"
#include "client_server_protocol/room/decline_invite_request.h"
#include "client_server_protocol/room/delete_room_request.h"
#include "client_server_protocol/room/invite_accepted_event.h"
#include "client_server_protocol/room/invite_declined_event.h"
#include "client_server_protocol/room/invite_received_event.h"
#include "client_server_protocol/room/remove_user_from_public_room_request.h"
#include "client_server_protocol/room/rename_public_room_request.h"
#include "client_server_protocol/room/rooms_by_room_ids_request.h"
#include "client_server_protocol/room/rooms_by_room_ids_response.h"
#include "client_server_protocol/room/send_invite_request.h"
#include "client_server_protocol/room/set_auto_add_new_users_to_room_request.h"
#include "client_server_protocol/room/set_can_users_self_add_to_room_request.h"
#include "client_server_protocol/room/set_can_users_self_remove_from_room_request.h"
#include "client_server_protocol/room/set_public_room_moderator_request.h"
#include "client_server_protocol/room/set_room_archived_request.h"
#include "client_server_protocol/room/set_room_notifications_muted_request.h"
#include "client_server_protocol/room/set_room_pinned_request.h"

#include <QtCore/QList>

#include <memory>

// Samples of the room query, lifecycle, membership, setting and invitation
// messages, for the lists of network_message_samples.h.
namespace room_message_samples {

// Flags come from the parity of the ids, so different pairs carry different properties. Pair (9,5)
// is a moderator with notifications on, (7,6) is a moderator with notifications muted, and an even
// user id is never a moderator. Every relation is pinned.
inline UserToRoomRelation sampleRelation(qint64 userId, qint64 roomId)
{
    UserToRoomRelationProperties properties;
    properties.setIsModerator(userId % 2 == 1);
    properties.setIsPinned(true);
    properties.setIsNotificationsMuted(roomId % 2 == 0);
    return UserToRoomRelation(userId, roomId, properties);
}

// The name and the last two values are derived from roomId. For example, room 5 gives "Room 5 ü",
// 1700000000005 and 1700000009005. The ü puts a non-ASCII character into every room name that is
// serialized.
inline Room sampleRoom(qint64 roomId, RoomType roomType)
{
    RoomProperties properties;
    properties.setAutoAddNewUsersToThisRoom(true);
    properties.setCanUserSelfRemoveFromThisRoom(true);
    return Room(roomId, roomType, QStringLiteral("Room %1 ü").arg(roomId), properties, 1700000000000 + roomId,
                1700000009000 + roomId);
}

// Builds a chart for target user 7. Its relations are passed with (9,5) ahead of (7,5), so the set
// built from them receives them out of order. The test file expects the maps and the checksum to
// survive a read back.
inline UsersToRoomsChart sampleChart()
{
    // The user map is keyed by users 7 and 9 and the room map by rooms 5 and 6, the same ids the
    // relations use, with values 1700000000001 to 1700000000004.
    return UsersToRoomsChart(7, QMap<qint64, qint64>{{7, 1700000000001}, {9, 1700000000002}},
                             QMap<qint64, qint64>{{5, 1700000000003}, {6, 1700000000004}},
                             UserToRoomRelationSet({sampleRelation(9, 5), sampleRelation(7, 5), sampleRelation(7, 6)}));
}

// Each request shares its request id with its response (92, 96, 180 and so on), and the three
// invite events carry no request id. Every response except the chart, rooms, private room and
// clone responses holds the ClientError built below. Their error element is therefore not the
// empty NoError form, so a lost error shows up as a difference.
inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> filledMessages()
{
    using namespace client_server_protocol;
    // ClientError with a text differs both from the default error and from the CommonError made by
    // the one-argument constructor.
    const ResponseError error(ResponseErrorCode::ClientError, QStringLiteral("No such room."));
    // Sets are given out of order: room ids {6,5}, rooms 6 then 5, and {14,12}.
    // AddUserToPublicRoomsResponse instead takes a plain QList {14,12}. The tests show the sets
    // sorted on reading and the list kept as given.
    return {
        std::make_shared<UsersToRoomsChartRequest>(92, QByteArray(20, '\x7a')),
        std::make_shared<UsersToRoomsChartResponse>(92, sampleChart()),
        std::make_shared<RoomsByRoomIdsRequest>(96, FlatSet<qint64>{6, 5}),
        std::make_shared<RoomsByRoomIdsResponse>(
            96, RoomSet({sampleRoom(6, RoomType::Public), sampleRoom(5, RoomType::Private)}),
            UserToRoomRelationSet({sampleRelation(9, 5), sampleRelation(7, 6)})),
        std::make_shared<CreatePublicRoomRequest>(180, QStringLiteral("Team ü")),
        std::make_shared<CreatePublicRoomResponse>(180, error, 12),
        std::make_shared<DeleteRoomRequest>(182, 12),
        std::make_shared<DeleteRoomResponse>(182, error),
        std::make_shared<RenamePublicRoomRequest>(184, 12, QStringLiteral("Renamed")),
        std::make_shared<RenamePublicRoomResponse>(184, error),
        std::make_shared<CreatePrivateRoomRequest>(186, 9),
        std::make_shared<CreatePrivateRoomResponse>(186, 13),
        std::make_shared<SetRoomArchivedRequest>(188, 12, true),
        std::make_shared<SetRoomArchivedResponse>(188, error),
        std::make_shared<SetPublicRoomModeratorRequest>(194, 12, 9, true),
        std::make_shared<SetPublicRoomModeratorResponse>(194, error),
        std::make_shared<SetRoomPinnedRequest>(210, 12, true),
        std::make_shared<SetRoomPinnedResponse>(210, error),
        std::make_shared<AddUserToPublicRoomRequest>(225, 9, 12),
        std::make_shared<AddUserToPublicRoomResponse>(225, error),
        std::make_shared<RemoveUserFromPublicRoomRequest>(227, 9, 12),
        std::make_shared<RemoveUserFromPublicRoomResponse>(227, error),
        std::make_shared<SetRoomNotificationsMutedRequest>(241, 12, true),
        std::make_shared<SetRoomNotificationsMutedResponse>(241, error),
        std::make_shared<SendInviteRequest>(248, 12, 9),
        std::make_shared<SendInviteResponse>(248, error),
        std::make_shared<InviteReceivedEvent>(12, 7),
        std::make_shared<AcceptInviteRequest>(251, 12, 7),
        std::make_shared<AcceptInviteResponse>(251, error),
        std::make_shared<InviteAcceptedEvent>(12, 9),
        std::make_shared<DeclineInviteRequest>(254, 12, 7),
        std::make_shared<DeclineInviteResponse>(254, error),
        std::make_shared<InviteDeclinedEvent>(12, 9),
        std::make_shared<SetAutoAddNewUsersToRoomRequest>(364, 12, true),
        std::make_shared<SetAutoAddNewUsersToRoomResponse>(364, error),
        std::make_shared<SetCanUsersSelfAddToRoomRequest>(366, 12, true),
        std::make_shared<SetCanUsersSelfAddToRoomResponse>(366, error),
        std::make_shared<SetCanUsersSelfRemoveFromRoomRequest>(368, 12, true),
        std::make_shared<SetCanUsersSelfRemoveFromRoomResponse>(368, error),
        std::make_shared<ClonePublicRoomRequest>(370, 12, QStringLiteral("Copy")),
        std::make_shared<ClonePublicRoomResponse>(370, 14),
        std::make_shared<AddUserToPublicRoomsRequest>(372, 9, FlatSet<qint64>{14, 12}),
        std::make_shared<AddUserToPublicRoomsResponse>(372, error, QList<qint64>{14, 12}),
    };
}

// Holds default-constructed instances of the same 43 classes in the same order as filledMessages,
// so index i of both lists holds the same class.
inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> nullMessages()
{
    using namespace client_server_protocol;
    return {
        std::make_shared<UsersToRoomsChartRequest>(),
        std::make_shared<UsersToRoomsChartResponse>(),
        std::make_shared<RoomsByRoomIdsRequest>(),
        std::make_shared<RoomsByRoomIdsResponse>(),
        std::make_shared<CreatePublicRoomRequest>(),
        std::make_shared<CreatePublicRoomResponse>(),
        std::make_shared<DeleteRoomRequest>(),
        std::make_shared<DeleteRoomResponse>(),
        std::make_shared<RenamePublicRoomRequest>(),
        std::make_shared<RenamePublicRoomResponse>(),
        std::make_shared<CreatePrivateRoomRequest>(),
        std::make_shared<CreatePrivateRoomResponse>(),
        std::make_shared<SetRoomArchivedRequest>(),
        std::make_shared<SetRoomArchivedResponse>(),
        std::make_shared<SetPublicRoomModeratorRequest>(),
        std::make_shared<SetPublicRoomModeratorResponse>(),
        std::make_shared<SetRoomPinnedRequest>(),
        std::make_shared<SetRoomPinnedResponse>(),
        std::make_shared<AddUserToPublicRoomRequest>(),
        std::make_shared<AddUserToPublicRoomResponse>(),
        std::make_shared<RemoveUserFromPublicRoomRequest>(),
        std::make_shared<RemoveUserFromPublicRoomResponse>(),
        std::make_shared<SetRoomNotificationsMutedRequest>(),
        std::make_shared<SetRoomNotificationsMutedResponse>(),
        std::make_shared<SendInviteRequest>(),
        std::make_shared<SendInviteResponse>(),
        std::make_shared<InviteReceivedEvent>(),
        std::make_shared<AcceptInviteRequest>(),
        std::make_shared<AcceptInviteResponse>(),
        std::make_shared<InviteAcceptedEvent>(),
        std::make_shared<DeclineInviteRequest>(),
        std::make_shared<DeclineInviteResponse>(),
        std::make_shared<InviteDeclinedEvent>(),
        std::make_shared<SetAutoAddNewUsersToRoomRequest>(),
        std::make_shared<SetAutoAddNewUsersToRoomResponse>(),
        std::make_shared<SetCanUsersSelfAddToRoomRequest>(),
        std::make_shared<SetCanUsersSelfAddToRoomResponse>(),
        std::make_shared<SetCanUsersSelfRemoveFromRoomRequest>(),
        std::make_shared<SetCanUsersSelfRemoveFromRoomResponse>(),
        std::make_shared<ClonePublicRoomRequest>(),
        std::make_shared<ClonePublicRoomResponse>(),
        std::make_shared<AddUserToPublicRoomsRequest>(),
        std::make_shared<AddUserToPublicRoomsResponse>(),
    };
}

} // namespace room_message_samples
