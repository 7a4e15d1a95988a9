#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/core/response_error.h"
#include "client_server_protocol/impl/network_message_util.h"
#include "client_server_protocol/impl/room_serializer.h"
#include "client_server_protocol/room/rooms_by_room_ids_response.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/room_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/answer_size_limits.h"
#include "network_message_processor/impl/frame_fitted_answer.h"
#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"

#include <QtCore/QDebug>
#include <QtCore/QList>
#include <QtCore/QString>

namespace network_message_processor_impl {

namespace rooms_by_room_ids_request_handler {

// Rooms read at once while the answer is filled.
constexpr qsizetype kReadBatchSize = 256;
// The tag and the 32-bit length before each room's and each membership's bytes.
constexpr qsizetype kElementOverhead = 5;

} // namespace rooms_by_room_ids_request_handler

// Answers the requested rooms that the requester belongs to, with every
// membership of them.
client_server_protocol::Response *RoomsByRoomIdsRequestHandler::handle()
{
    using namespace rooms_by_room_ids_request_handler;
    using client_server_protocol_impl::NetworkMessageUtil;
    using client_server_protocol_impl::RoomSerializer;
    Engine *engine = server()->engine();
    UserToRoomRelationEngine *relations = engine->userToRoomRelationEngine();
    const FlatSet<qint64> memberOf = relations->roomIdsByUserId(userId());
    QList<qint64> roomIds;
    const FlatSet<qint64> requested = m_request.roomIds();
    for (qint64 roomId : requested.values()) {
        if (memberOf.contains(roomId)) {
            roomIds.append(roomId);
        }
    }

    // An answer that travels is one frame: the rooms are read, a batch at a
    // time, only as far as the frame can hold them (and one more), so that
    // thousands of rooms cost no more than one frame's worth of them.
    const bool travels = !connectionId().isEmpty();
    const qsizetype maxArgsSize = answer_size_limits::maxPlainArgsSize(isAnswerCompressed());
    // The request id and the heads of the two lists.
    qsizetype argsSize = 3 * kElementOverhead;
    qsizetype fitCount = 0;
    QList<Room> rooms;
    QList<QList<UserToRoomRelation>> membershipsByRoom;
    for (qsizetype next = 0; next < roomIds.size() && (!travels || argsSize <= maxArgsSize); next += kReadBatchSize) {
        const RoomSet batch =
            engine->roomEngine()->selectRoomsByRoomIds(FlatSet<qint64>(roomIds.mid(next, kReadBatchSize)));
        for (const Room &room : batch) {
            if (travels && argsSize > maxArgsSize) {
                break;
            }
            const QList<UserToRoomRelation> memberships =
                relations->selectUserToRoomRelationsByRoomId(room.roomId()).relations();
            rooms.append(room);
            membershipsByRoom.append(memberships);
            argsSize += kElementOverhead + RoomSerializer::toByteArray(room).size();
            for (const UserToRoomRelation &membership : memberships) {
                argsSize += kElementOverhead + NetworkMessageUtil::toByteArray(membership).size();
            }
            if (!travels || argsSize <= maxArgsSize) {
                fitCount = rooms.size();
            }
        }
    }
    // The lowest room ids travel first, each with all its members; the client
    // asks again for the rooms it lacks.
    const auto build = [this, &rooms, &membershipsByRoom](qsizetype count) -> client_server_protocol::Response * {
        QList<UserToRoomRelation> memberships;
        for (qsizetype i = 0; i < count && i < membershipsByRoom.size(); ++i) {
            memberships.append(membershipsByRoom.at(i));
        }
        return new client_server_protocol::RoomsByRoomIdsResponse(m_request.requestId(), RoomSet(rooms.first(count)),
                                                                  UserToRoomRelationSet(memberships));
    };
    if (fitCount < roomIds.size()) {
        qInfo().noquote() << QStringLiteral("%1 of %2 rooms of RoomsByRoomIdsResponse left for a later request: one "
                                            "answer is one frame")
                                 .arg(roomIds.size() - fitCount)
                                 .arg(roomIds.size());
    }
    // Measured on the bytes that leave, in case the count above is off.
    return FrameFittedAnswer::build(*this, fitCount, build);
}

} // namespace network_message_processor_impl
