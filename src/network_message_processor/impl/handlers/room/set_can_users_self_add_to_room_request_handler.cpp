/*
 * Answers a request to set whether users may add themselves to a room. It looks the room up,
 * writes a rebuilt room only when the flag differs, and reports any refusal from that update.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/core/response_error.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "engine/room_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>

namespace network_message_processor_impl {

// Sets whether users may join a room themselves; an unchanged flag stores
// nothing.
client_server_protocol::Response *SetCanUsersSelfAddToRoomRequestHandler::handle()
{
    RoomEngine *rooms = server()->engine()->roomEngine();
    const Room room = rooms->findRoomByRoomId(m_request.roomId());
    // A missing room is logged as a warning as well as answered with the not-found text.
    if (room.isNull()) {
        const QString text = EngineError::roomNotFound(m_request.roomId());
        qWarning().noquote() << text;
        return new client_server_protocol::SetCanUsersSelfAddToRoomResponse(m_request.requestId(),
                                                   client_server_protocol::ResponseError(text));
    }
    // Equal flags skip the update, so the room's update time stays as it was; the answer is still
    // success.
    if (room.properties().canUserSelfAddToThisRoom() != m_request.canUsersSelfAddToRoom()) {
        // A copy of the stored properties, so only this one flag changes and the others are kept.
        RoomProperties properties = room.properties();
        properties.setCanUserSelfAddToThisRoom(m_request.canUsersSelfAddToRoom());
        const EngineRefusalWatch refusals;
        // Every field but the properties and the update time is carried over from the stored room;
        // the update time becomes now.
        rooms->updateRoom(Room(room.roomId(), room.roomType(), room.roomName(), properties, room.createdUtcMillis(),
                               QDateTime::currentMSecsSinceEpoch()));
        if (refusals.isRefused()) {
            return new client_server_protocol::SetCanUsersSelfAddToRoomResponse(
                m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
        }
    }
    return new client_server_protocol::SetCanUsersSelfAddToRoomResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
