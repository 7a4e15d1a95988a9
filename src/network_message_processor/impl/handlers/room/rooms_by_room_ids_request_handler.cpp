#include "network_message_processor/impl/handlers/room/rooms_by_room_ids_request_handler.h"

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/network_message_util.h"
#include "client_server_protocol/impl/room_serializer.h"
#include "client_server_protocol/room/rooms_by_room_ids_response.h"
#include "engine/engine.h"
#include "engine/events/chat_history_cleared_engine_event.h"
#include "engine/events/id_engine_events.h"
#include "engine/events/room_deleted_engine_event.h"
#include "engine/events/room_updated_engine_event.h"
#include "engine/events/user_to_room_relation_deleted_engine_event.h"
#include "engine/room_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/answer_size_limits.h"
#include "network_message_processor/impl/engine_event_topic.h"
#include "network_message_processor/impl/frame_fitted_answer.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"

#include <QtCore/QDebug>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtCore/qstringalgorithms.h>

#include <algorithm>
#include <memory>

namespace network_message_processor_impl {

namespace rooms_by_room_ids_request_handler {

// Rooms read at once while the answer is filled.
constexpr qsizetype kReadBatchSize = 256;
// The tag and the 32-bit length before each room's and each membership's bytes.
constexpr qsizetype kElementOverhead = 5;
// The two ids every membership's bytes hold at least.
constexpr qsizetype kMinMembershipBytes = 16;
// What the process holds of a room or membership as read, beside its name.
constexpr qint64 kRecordHeldBytes = 256;

// The rooms read for an answer, the lowest ids first, each with all its
// memberships; read on the main thread, measured and written anywhere.
struct ReadRooms
{
    qint32 requestId = 0;
    // The requested rooms of the requester, read or not.
    qsizetype roomCount = 0;
    QList<Room> rooms;
    QList<QList<UserToRoomRelation>> membershipsByRoom;
    // The answer travels as one frame, compressed or not.
    bool travels = false;
    bool compressed = false;
};

// The answer with the most rooms, the lowest ids first, whose byte form
// fits one frame. Serialises about one frame's worth of rooms twice.
client_server_protocol::Response *fit(const ReadRooms &read)
{
    using client_server_protocol_impl::NetworkMessageUtil;
    using client_server_protocol_impl::RoomSerializer;
    // The lowest room ids travel first, each with all its members; the client
    // asks again for the rooms it lacks.
    const auto build = [&read](qsizetype count) -> client_server_protocol::Response * {
        QList<UserToRoomRelation> memberships;
        for (qsizetype i = 0; i < count && i < read.membershipsByRoom.size(); ++i) {
            memberships.append(read.membershipsByRoom.at(i));
        }
        return new client_server_protocol::RoomsByRoomIdsResponse(read.requestId, RoomSet(read.rooms.first(count)),
                                                                  UserToRoomRelationSet(memberships));
    };
    if (!read.travels) {
        // Made in process: never travels as a frame.
        return build(read.rooms.size());
    }
    const qsizetype maxArgsSize = answer_size_limits::maxPlainArgsSize(read.compressed);
    // The request id and the heads of the two lists.
    qsizetype argsSize = 3 * kElementOverhead;
    qsizetype fitCount = 0;
    for (qsizetype i = 0; i < read.rooms.size() && argsSize <= maxArgsSize; ++i) {
        argsSize += kElementOverhead + RoomSerializer::toByteArray(read.rooms.at(i)).size();
        for (const UserToRoomRelation &membership : read.membershipsByRoom.at(i)) {
            argsSize += kElementOverhead + NetworkMessageUtil::toByteArray(membership).size();
        }
        if (argsSize <= maxArgsSize) {
            fitCount = i + 1;
        }
    }
    if (fitCount < read.roomCount) {
        qInfo().noquote() << QStringLiteral("%1 of %2 rooms of RoomsByRoomIdsResponse left for a later request: one "
                                            "answer is one frame")
                                 .arg(read.roomCount - fitCount)
                                 .arg(read.roomCount);
    }
    // Measured on the bytes that leave, in case the count above is off.
    return FrameFittedAnswer::build(fitCount, build, read.compressed);
}

} // namespace rooms_by_room_ids_request_handler

using namespace rooms_by_room_ids_request_handler;

PooledList RoomsByRoomIdsRequestHandler::list()
{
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

    auto read = std::make_shared<ReadRooms>();
    read->requestId = m_request.requestId();
    read->roomCount = roomIds.size();
    read->travels = !connectionId().isEmpty();
    read->compressed = isAnswerCompressed();
    // An answer that travels is one frame: the rooms are read, a batch at a
    // time, only as far as the frame can hold them (and one more), so that
    // thousands of rooms cost no more than one frame's worth of them. Their
    // sizes are only bounded here (a name's UTF-8 is at least as long as its
    // UTF-16 code units), never serialised: that is the fitting's part.
    const qsizetype maxArgsSize = answer_size_limits::maxPlainArgsSize(read->compressed);
    qint64 recordBytes = 3 * kElementOverhead;
    qint64 heldBytes = 0;
    qint64 maxCharSize = 1;
    m_readRoomIds = FlatSet<qint64>();
    for (qsizetype next = 0; next < roomIds.size() && (!read->travels || recordBytes <= maxArgsSize);
         next += kReadBatchSize) {
        const RoomSet batch =
            engine->roomEngine()->selectRoomsByRoomIds(FlatSet<qint64>(roomIds.mid(next, kReadBatchSize)));
        for (const Room &room : batch) {
            if (read->travels && recordBytes > maxArgsSize) {
                break;
            }
            const QList<UserToRoomRelation> memberships =
                relations->selectUserToRoomRelationsByRoomId(room.roomId()).relations();
            read->rooms.append(room);
            read->membershipsByRoom.append(memberships);
            m_readRoomIds.insert(room.roomId());
            const qint64 nameSize = room.roomName().size();
            recordBytes += kElementOverhead + nameSize + (kElementOverhead + kMinMembershipBytes) * memberships.size();
            heldBytes += 2 * nameSize + kRecordHeldBytes * (1 + memberships.size());
            if (maxCharSize < 3 && !QtPrivate::isAscii(QStringView(room.roomName()))) {
                maxCharSize = 3;
            }
        }
    }
    PooledList list;
    list.recordBytes = recordBytes;
    // The rooms as read, one room's byte form at a time and the answer's.
    list.heldBytes = heldBytes
        + std::min<qint64>(maxCharSize * recordBytes + kRecordHeldBytes * read->rooms.size(),
                           answer_size_limits::kMaxFramePayloadSize);
    list.fit = [read] { return fit(*read); };
    return list;
}

bool RoomsByRoomIdsRequestHandler::mayChange(const EngineEvent &event) const
{
    switch (event.type().value()) {
    case EngineEventType::RoomUpdatedEngineEvent:
        return m_readRoomIds.contains(static_cast<const RoomUpdatedEngineEvent &>(event).roomId());
    case EngineEventType::RoomDeletedEngineEvent:
        return m_readRoomIds.contains(static_cast<const RoomDeletedEngineEvent &>(event).roomId());
    case EngineEventType::ChatHistoryClearedEngineEvent:
        return m_readRoomIds.contains(static_cast<const ChatHistoryClearedEngineEvent &>(event).roomId());
    case EngineEventType::UserToRoomRelationCreatedEngineEvent:
    case EngineEventType::UserToRoomRelationUpdatedEngineEvent: {
        // The requester's own memberships decide which rooms he is answered.
        const auto &membership = static_cast<const MembershipEngineEvent &>(event);
        return membership.userId() == userId() || m_readRoomIds.contains(membership.roomId());
    }
    case EngineEventType::UserToRoomRelationDeletedEngineEvent: {
        const auto &membership = static_cast<const UserToRoomRelationDeletedEngineEvent &>(event);
        return membership.userId() == userId() || m_readRoomIds.contains(membership.roomId());
    }
    default:
        // A user's deletion takes his memberships with it.
        return EngineEventTopic::of(event.type()) == EngineEventTopic::Other;
    }
}

} // namespace network_message_processor_impl
